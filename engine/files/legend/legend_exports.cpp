// FSaveLegend and FLoadLegend: one legend written to a legend file (or appended to a caller's),
// and the legends of a file created again.
#include <cstdarg>
#include <string>
#include <vector>

#include "attributes/filters/filter_entries.h"
#include "attributes/legends/legends.h"
#include "files/legend/legend_file.h"
#include "files/legend/legend_words.h"
#include "files/net/net_words.h"
#include "files/net/net_writers.h"
#include "files/text/saved_files.h"
#include "files/text/text_file.h"
#include "graph/graphic_status_chain.h"
#include "store/call_frame.h"
#include "store/file_abort.h"
#include "store/store.h"
#include "vesk/codes.h"
#include "vesk/errors.h"
#include "vesk/vesk.h"

namespace vesk {
namespace {

struct SaveOptions {
    int keyType = kKeyTypeName;
    const char16_t* caller = nullptr;
    std::vector<JournalArg> journal;
};

SaveOptions ReadSaveOptions(va_list args) {
    SaveOptions o;
    for (int code = va_arg(args, int); code != 0; code = va_arg(args, int)) {
        o.journal.push_back(JournalInt(code));
        if (code == FKeyType) {
            o.keyType = va_arg(args, int);
            o.journal.push_back(JournalInt(o.keyType));
        } else if (code == kCallerNameOption) {
            o.caller = va_arg(args, const char16_t*);
            o.journal.push_back(JournalString(o.caller));
        }
    }
    o.journal.push_back(JournalInt(0));
    return o;
}

std::u16string_view Text(const Record* r, int attr) {
    const char16_t* s = RecGetString(r, attr);
    return s != nullptr ? s : u"";
}

// A name the reader can take back between double quotes.
bool Quotable(std::u16string_view name) {
    return name.find(u'"') == std::u16string_view::npos;
}

// The effect's attribute text after its head, with the line end; empty when the value has no
// form the reader takes back (the line is then left out).
std::u16string AttributeText(Record* effect, int keyType) {
    const int code = RecGetInt(effect, A_EFFVAR_TYPEEFF);
    const std::int32_t i = RecGetInt(effect, A_EFFVAR_VALINT);
    auto quoted = [](std::u16string_view s) {
        std::u16string out;
        out.reserve(s.size() + 2);
        out.append(1, u'"').append(s).append(1, u'"');
        return out;
    };
    if (code == FSymbol) {
        Record* symbol = RecGetOwner(R_FIGURINE_EFFVAR, effect);
        const std::u16string_view name = symbol != nullptr ? Text(symbol, A_FIGURINE_NOM) : u"";
        if (symbol == nullptr || !Quotable(name)) return {};
        return u"\tFSymbol\t" + quoted(name) + u"\n";
    }
    if (code == kPatternModelCode) {
        Record* model = RecGetOwner(R_TYPEMOTIF_EFFVAR, effect);
        if (model == nullptr) return {};
        if (keyType == kKeyTypeNumber) {
            const std::int32_t n = RecGetInt(model, A_TYPEMOTIF_NUM);
            if (n == 0) return {};
            return u"\tFPatternModel\tPATTERN_MODEL (" + text::Format(u"%d", n) + u")\n";
        }
        const std::u16string_view name = Text(model, A_TYPEMOTIF_NOM);
        if (name.empty() || !Quotable(name)) return {};
        return u"\tFPatternModel\tPATTERN_MODEL (" + quoted(name) + u")\n";
    }
    if (const StateLine* state = FindStateLine(code)) {
        if (code != FVisibility && code != FDetectability && code != FHighlighting) return {};
        std::u16string out(1, u'\t');
        out.append(state->keyword).append(1, u'\t');
        out.append(i != 0 ? state->on : state->off).append(1, u'\n');
        return out;
    }
    const GraphicLine* line = FindGraphicLine(code);
    if (line == nullptr) return {};
    switch (line->form) {
    case LineForm::Int:
        return std::u16string(line->prefix) + text::Format(u"%d", i) + u"\n";
    case LineForm::Real:
        return std::u16string(line->prefix) +
               text::Format(u"%f", RecGetDouble(effect, A_EFFVAR_VALFLOAT)) + u"\n";
    case LineForm::Char:
        return std::u16string(line->prefix) + u"'" + static_cast<char16_t>(i) + u"'\n";
    case LineForm::Words: {
        const std::u16string_view word = WordOfValue(line->words, i);
        if (word.empty()) return {};
        return std::u16string(line->prefix) + std::u16string(word) + u"\n";
    }
    default:
        return {};
    }
}

// The effect line, or empty when it cannot be written readably.
std::u16string EffectLine(Record* effect, int keyType) {
    const std::u16string attribute = AttributeText(effect, keyType);
    if (attribute.empty()) return {};
    const std::u16string_view symbol = Text(effect, A_EFFVAR_NOMFIG);
    const std::u16string_view subsymbol = Text(effect, A_EFFVAR_NOMSSFIG);
    if (symbol.empty() && subsymbol.empty()) return u"\t\tFLegendGraphicEffect" + attribute;
    if (!Quotable(symbol) || !Quotable(subsymbol)) return {};
    return u"\t\tFLegendSubGraphicEffect  \"" + std::u16string(symbol) + u"\"   \"" +
           std::u16string(subsymbol) + u"\" " + attribute;
}

// The entries of a filter from number 1 upward with their lines of the legend's effects.
struct EntryLines {
    Record* entry;
    std::vector<std::u16string> effects;
};

std::vector<EntryLines> LegendEntryLines(Record* legend, Record* filter, int rel, int effectRel,
                                         int keyType) {
    std::vector<EntryLines> out;
    if (filter == nullptr) return out;
    for (Record* e = RecLastMember(rel, filter); e != nullptr && e != filter;
         e = RecPrevMember(rel, e)) {
        EntryLines lines{e, {}};
        // Oldest first, so that a reload makes them in the same order.
        const std::vector<Record*> newestFirst = CollectMembers(effectRel, e);
        for (auto f = newestFirst.rbegin(); f != newestFirst.rend(); ++f)
            if (RecGetOwner(R_LEGENDE_EFFVAR, *f) == legend)
                if (std::u16string line = EffectLine(*f, keyType); !line.empty())
                    lines.effects.push_back(std::move(line));
        if (!lines.effects.empty()) out.push_back(std::move(lines));
    }
    return out;
}

// The legend's block; false when a property or name it must write has no readable form.
bool WriteLegendBlock(NetOut& out, Record* legend) {
    const int keyType = out.KeyType();
    out.Text(keyType == kKeyTypeNumber ? u"FKeyType\tF_NUMBER\n\n" : u"FKeyType\tF_NAME\n\n");
    out.Text(u"BEGIN_LEGEND\n");
    const std::int32_t number = RecGetInt(legend, A_LEGENDE_NUM);
    if (number != 0) out.Text(u"\tFObjectNumber\t").Int(number).Text(u"\n");
    const std::u16string_view name = Text(legend, A_LEGENDE_NOM);
    if (!Quotable(name)) return false;
    if (!name.empty()) out.Text(u"\tFObjectName\t").Quoted(name).Text(u"\n");
    // Properties in the order they were made: the type list runs newest first.
    std::vector<Record*> properties;
    Record* head = RecTypeHead(T_VARAPP);
    for (Record* p = RecFirstOfType(T_VARAPP); p != nullptr && p != head;
         p = RecNextOfType(T_VARAPP, p))
        properties.push_back(p);
    for (auto it = properties.rbegin(); it != properties.rend(); ++it) {
        Record* p = *it;
        const int kind = RecGetInt(p, A_VARAPP_MODEVAR);
        const bool discrete = kind == F_DISCRETE;
        if (!discrete && kind != F_BOUNDED) continue;
        const std::vector<EntryLines> entries =
            discrete ? LegendEntryLines(legend, GetDiscreteFilter(p), R_VARCODEE_CODE,
                                        R_CODE_EFFVAR, keyType)
                     : LegendEntryLines(legend, GetBoundedFilter(p), R_VARBORNEE_PLAGE,
                                        R_PLAGE_EFFVAR, keyType);
        if (entries.empty()) continue;
        const std::u16string_view pname = Text(p, A_VARAPP_NOM);
        if (!HasSaveIdentifier(pname, RecGetInt(p, A_VARAPP_NUM), keyType) || !Quotable(pname))
            return false;
        out.Text(u"\tPROPERTY (").Key(RecGetString(p, A_VARAPP_NOM), RecGetInt(p, A_VARAPP_NUM));
        out.Text(u")\t\n");
        for (const EntryLines& e : entries) {
            const std::u16string_view entryName =
                Text(e.entry, discrete ? A_CODE_NOM : A_PLAGE_NOM);
            if (!Quotable(entryName)) return false;
            out.Text(discrete ? u"\t\tFDiscreteFilter\t" : u"\t\tFBoundedFilter\t")
                .Quoted(entryName)
                .Text(u"\n");
            for (const std::u16string& line : e.effects)
                out.Text(line);
        }
    }
    out.Text(u"END_LEGEND\n\n");
    return true;
}

void SaveLegend(std::u16string_view function, Record* legend, std::u16string_view name,
                const SaveOptions& o) {
    SavedFileStreams files;
    SavedFileNames names;
    std::vector<Record*> symbols;
    std::u16string buffer;
    TextFile* file =
        OpenNetFile(buffer, name, u".LEG", o.caller != nullptr ? kTextFileAppend : kTextFileWrite,
                    &names, &files);
    if (file == nullptr) {
        AbortFileOperation(function, FERR_IO, files, names, symbols);
        return;
    }
    NetOut out(file, o.keyType);
    if (!WriteLegendBlock(out, legend)) {
        AbortFileOperation(function, FERR_NO_IDENTIFIER, files, names, symbols);
        return;
    }
    if (!out.Flush() || !CommitFileList(files))
        AbortFileOperation(function, FERR_IO, files, names, symbols);
}

} // namespace
} // namespace vesk

using namespace vesk;

extern "C" VESK_API void FSaveLegend(void* legend, const FChar* name, ...) {
    va_list args;
    va_start(args, name);
    const SaveOptions options = ReadSaveOptions(args);
    va_end(args);
    const std::u16string_view function =
        options.caller != nullptr ? options.caller : u"FSaveLegend";
    RunExport(function, [&](CallFrame& f) {
        const std::u16string_view base = name != nullptr ? name : u"";
        if (options.caller == nullptr) {
            if (!f.Enter()) return;
            if (!f.Check(base.size() <= kMaxSavedNameLength, FERR_IO)) return;
            if (!f.Check(IsUserLegend(legend), FERR_NO_SUCH_LEGEND)) return;
            std::vector<JournalArg> journal{JournalObject(legend), JournalString(name)};
            journal.insert(journal.end(), options.journal.begin(), options.journal.end());
            f.Journal(journal);
        }
        if (!IsEngineOpen() || !IsUserLegend(legend)) return;
        SaveLegend(function, static_cast<Record*>(legend), base, options);
    });
}

extern "C" VESK_API void* FLoadLegend(const FChar* name) {
    return RunExport<void*>(u"FLoadLegend", nullptr, [&](CallFrame& f) -> void* {
        if (!f.Enter()) return nullptr;
        const std::u16string_view base = name != nullptr ? name : u"";
        if (!f.Check(base.size() <= kMaxSavedNameLength, FERR_IO)) return nullptr;
        f.Journal({JournalString(name)});
        if (!IsEngineOpen()) return nullptr;
        SavedFileStreams files;
        SavedFileNames names;
        std::vector<Record*> symbols;
        std::u16string buffer;
        const char16_t* extension = u".LEG";
        TextFile* file = OpenNetFile(buffer, base, extension, kTextFileRead, &names, &files);
        if (file == nullptr) {
            extension = u".leg";
            file = OpenNetFile(buffer, base, extension, kTextFileRead, &names, &files);
        }
        if (file == nullptr) {
            AbortFileOperation(u"FLoadLegend", FERR_IO, files, names, symbols);
            return nullptr;
        }
        long line = 1;
        Record* last = nullptr;
        // The calls the reader makes are the load's own: not journaled one by one.
        const int journal = GetJournalRecording();
        SetJournalRecording(0);
        const int failed = ReadLegendFile(*file, line, last);
        SetJournalRecording(journal);
        if (failed != 0) {
            AbortFileOperation(FormatLoadErrorLocation(u"FLoadLegend", base, extension, line),
                               FERR_SAVE_FILES, files, names, symbols);
            return nullptr;
        }
        CloseFileList(files);
        return last;
    });
}
