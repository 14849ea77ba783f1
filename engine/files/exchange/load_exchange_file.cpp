// FLoadExchangeFile: a delimited text file of records that create or update nets, nodes,
// links, relaters, rerouters, groups, models, properties and spaces; user records go to the
// caller. A record in error is reported with its line and dropped; the import goes on.
#include <string>
#include <string_view>
#include <vector>

#include "files/exchange/exchange_import.h"
#include "files/text/journal_pause.h"
#include "files/text/saved_files.h"
#include "files/text/text_file.h"
#include "store/call_frame.h"
#include "vesk/errors.h"
#include "vesk/vesk.h"

namespace vesk {

namespace {

using Handler = void (*)(const ExchangeLine&, const ExchangeImport&);

struct RecordKind {
    char16_t letter;
    std::size_t minimum; // fields, field 0 included
    std::vector<std::size_t> required;
    Handler handler; // null for a user record
};

const std::vector<RecordKind>& Kinds() {
    static const std::vector<RecordKind> kinds = {
        {u'W', 2, {1}, ImportNet},
        {u'N', 6, {1}, ImportNode},
        {u'L', 10, {4, 7}, ImportLink},
        {u'R', 6, {3, 4, 5}, ImportRerouter},
        {u'T', 5, {3, 4}, ImportRelater},
        {u'M', 8, {1, 2}, ImportModel},
        {u'P', 10, {1, 2, 3}, ImportProperty},
        {u'B', 6, {1, 2, 3, 4}, ImportBoundedValue},
        {u'C', 5, {1, 2, 3}, ImportDiscreteValue},
        {u'S', 19, {1, 2, 3, 4, 5}, ImportSpace},
        {u'U', 2, {}, nullptr},
    };
    return kinds;
}

void ImportRecord(const ExchangeLine& line, const ExchangeImport& import,
                  FExchangeRecordProc userRecord) {
    const std::u16string_view first = line.Field(0);
    const RecordKind* kind = nullptr;
    for (const RecordKind& k : Kinds())
        if (!first.empty() && first.front() == k.letter) kind = &k;
    if (kind == nullptr) {
        import.RecordError(line, FERR_RECORD_TYPE);
        return;
    }
    if (line.tooManyFields || line.count < kind->minimum) {
        import.RecordError(line, FERR_NUMBER_OF_RECORDS);
        return;
    }
    for (std::size_t field : kind->required)
        if (!line.Given(field)) {
            import.RecordError(line, FERR_RECORD_NOT_DEFINED);
            return;
        }
    if (kind->handler != nullptr) {
        kind->handler(line, import);
        return;
    }
    if (userRecord == nullptr) return;
    std::vector<const FChar*> fields;
    for (std::size_t i = 1; i < line.count; ++i)
        fields.push_back(line.fields[i].c_str());
    userRecord(fields.data(), static_cast<int>(fields.size()));
}

// The file's records, through the export's frame: from the named file, or from bytes in memory
// when given.
void Load(const FChar* fileName, const std::string_view* bytes, FChar separator, FChar comment,
          FExchangeRecordProc userRecord) {
    RunExport(u"FLoadExchangeFile", [&](CallFrame& f) {
        if (!f.Enter()) return;
        if (!f.Check(separator != 0, FERR_SEPARATOR) && f.Checking()) return;
        f.Journal({JournalString(fileName), JournalChar(separator), JournalChar(comment)});
        if (!IsEngineOpen() || (fileName == nullptr && bytes == nullptr)) return;
        std::u16string buffer;
        TextFile* file = bytes != nullptr ? ReadTextBytes(*bytes)
                                          : OpenEngineFile(buffer, fileName, nullptr, kTextFileRead,
                                                           nullptr, nullptr);
        if (file == nullptr) {
            f.Check(false, FERR_NO_SUCH_FILE);
            return;
        }
        const TextFilePtr closer(file);
        const JournalPause pause;
        const ExchangeImport import;
        ExchangeLineReader reader(*file, separator, comment);
        ExchangeLine line;
        while (reader.Next(line))
            ImportRecord(line, import, userRecord);
    });
}

} // namespace

void LoadExchangeBytes(std::string_view bytes, FChar separator, FChar comment,
                       FExchangeRecordProc userRecord) {
    Load(nullptr, &bytes, separator, comment, userRecord);
}

} // namespace vesk

using namespace vesk;

extern "C" VESK_API void FLoadExchangeFile(const FChar* fileName, FChar separator, FChar comment,
                                           FExchangeRecordProc userRecord) {
    Load(fileName, nullptr, separator, comment, userRecord);
}
