// The model dialogs over a generated model of 1 000 graphic types (each a node or link group
// with four attributes and five discrete properties of three filters): the graphic type dialog
// loading its class and father lists; and copying a graphic type with 20 discrete properties
// of 10 filters each (fill and line effects set) through the dialog's copy procedure, against
// the same object-model calls written out directly.
#include "cvo/workspace.h"
#include "designer/dialogs/model/copy_procedures.h"
#include "designer/dialogs/model/creation_dialogs.h"
#include "platform/com/registry.h"
#include "platform/text/utf.h"

#include <benchmark/benchmark.h>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>

namespace vesk::designer::dialogs {
namespace {

namespace fs = std::filesystem;

// Appends the decimal digits of i to the prefix, so Name(u"T", 7) gives T7. Names stay distinct
// within one owner because each kind of object has its own prefix and counter.
std::u16string Name(const char16_t* prefix, long i) {
    return prefix + text::FromUtf8(std::to_string(i));
}

// Hands the dialog the session's workspace, on which it holds its own reference, and drops the
// modified mark because nothing here reads it.
class Host final : public DialogHost {
  public:
    explicit Host(com::Ptr<cvo::ICvWorkspace> w) : workspace_(std::move(w)) {}
    com::Ptr<cvo::ICvWorkspace> Workspace() override { return workspace_; }
    void SetModified(bool) override {}

  private:
    com::Ptr<cvo::ICvWorkspace> workspace_;
};

// Stands in for the tree the dialog reports to. Its methods do nothing and CurrentParent returns a
// default proposal, so no tree work enters the load figure.
class NoTree final : public TreeAccess {
  public:
    void RefreshTree() override {}
    ProposedParent CurrentParent() override { return {}; }
    void SetCaption(std::u16string_view) override {}
    void EditDocumentType(std::u16string_view) override {}
    void EditGraphicType(std::u16string_view) override {}
    void EditGraphicTypeFromAssociation(std::u16string_view, std::u16string_view) override {}
    void EditProperty(cvo::ICvGraphicType*, std::u16string_view) override {}
    void EditUserData(cvo::ICvGraphicType*, std::u16string_view) override {}
    void EditFlagModel(std::u16string_view) override {}
    void EditPatternModel(std::u16string_view) override {}
    void EditAttribute(cvo::ICvElementType*, std::u16string_view) override {}
    void EditBehavior(std::u16string_view, std::int32_t) override {}
};

// Owns a temporary directory, an open workspace session inside it and the generated model. The
// constructor does all the building, so a benchmark that gets the session before its loop keeps
// that cost out of its timing.
struct Session {
    explicit Session(long types) {
        // mkdtemp replaces the six X characters in place, so this has to be a writable array and
        // not a pointer to a literal.
        char pattern[] = "/tmp/vesk_bench_dialogs_XXXXXX";
        dir = ::mkdtemp(pattern);
        const std::string log = (dir / "engine.log").string();
        // The four files must exist before Initialize, which is given only the path of bench.ini;
        // that file names the other three by the stem "bench".
        Write("bench.ini", "VERSION = 220\r\n[FILES]\r\nPAR = bench\r\nCTX = bench\r\nMDL = "
                           "bench\r\nEND\r\n");
        Write("bench.par", "FVERSION 610\nFSymbolPath \".\"\nFErrorFile \"" + log +
                               "\"\nFLogFile \"" + log + "\"\n");
        Write("bench.ctx", "FVERSION 610\nFKeyType F_NAME\n");
        Write("bench.mdl", "VERSION = 220\nEND\n");
        workspace = com::Create<cvo::ICvWorkspace>(u"CVO.CvWorkspace");
        builder = workspace.As<cvo::ICvWorkspaceBuilder>();
        workspace->Initialize(text::FromUtf8((dir / "bench.ini").string()));
        workspace->OpenSession(0, 0);
        // With 1000 types this makes 4000 attributes, 5000 properties and 15000 filters. Even and
        // odd i take different class numbers, so the model is an even mix of the two.
        for (long i = 0; i < types; ++i) {
            com::Ptr<cvo::ICvGraphicType> type;
            Check(builder->CreateGraphicType(Name(u"T", i), i % 2 == 0 ? 2006 : 2004, nullptr, -1,
                                             type.Put()));
            for (int a = 0; a < 4; ++a) {
                com::Ptr<cvo::ICvAttribute> attribute;
                Check(type->CreateAttribute(Name(u"A", a), a % 2, attribute.Put()));
            }
            for (int p = 0; p < 5; ++p)
                AddProperty(type.Get(), p, 3);
        }
        // The object both copy benchmarks read. Its 20 properties of 10 filters give 200 filters,
        // with 400 effects set on them by AddProperty. It has the same class number as the copies
        // made from it.
        Check(builder->CreateGraphicType(u"Source", 2006, nullptr, -1, source.Put()));
        for (int p = 0; p < 20; ++p)
            AddProperty(source.Get(), p, 10);
    }
    // The save mode is set while the session is still open, and the directory goes last, once the
    // engine has finished with its files. The member pointers are released only after this body
    // has run.
    ~Session() {
        workspace->PutSaveMode(1);
        workspace->CloseSession();
        workspace->Terminate();
        // The error_code overload reports a failed removal through ec and does not throw, which
        // matters in a destructor.
        std::error_code ec;
        fs::remove_all(dir, ec);
    }
    // Adds property P<p> with filters numbered from 1, where the number also serves as name suffix
    // and value. AddProperty(type, 0, 3) gives P0 with F1, F2 and F3 holding the values 1, 2 and
    // 3.
    static void AddProperty(cvo::ICvGraphicType* type, int p, int filters) {
        com::Ptr<cvo::ICvProperty> property;
        Check(type->CreateProperty(Name(u"P", p), 2060, 1, 1000, property.Put()));
        auto discrete = property.As<cvo::ICvDiscreteProperty>();
        for (int f = 1; f <= filters; ++f) {
            com::Ptr<cvo::ICvDiscreteFilter> filter;
            Check(
                discrete->AddFilter(f, Name(u"F", f), com::Variant(std::int32_t{f}), filter.Put()));
            // Both effect numbers set here also appear in kFilterEffects, so the direct copy finds
            // at least these two to carry over for each filter.
            Check(filter->SetEffect(1006, com::Variant(std::int32_t{255})));
            Check(filter->SetEffect(1000, com::Variant(std::int32_t{f})));
        }
    }
    // The stream is a temporary, so it is flushed and closed at the end of the statement and the
    // file is complete when the next call runs. Needs dir to be set already.
    void Write(const char* leaf, const std::string& bytes) {
        std::ofstream(dir / leaf, std::ios::binary) << bytes;
    }

    fs::path dir;
    com::Ptr<cvo::ICvWorkspace> workspace;
    com::Ptr<cvo::ICvWorkspaceBuilder> builder;
    com::Ptr<cvo::ICvGraphicType> source;
};

// Closed by main before the program's statics go: the session's close uses them.
std::unique_ptr<Session>& SharedSession() {
    // After main resets the pointer, the destruction of this static at exit finds it null and does
    // nothing.
    static std::unique_ptr<Session> session;
    return session;
}

Session& Shared() {
    auto& session = SharedSession();
    // Built on first use and then kept, so a run filtered to one benchmark still gets its model,
    // and repeated calls by the library do not generate it again.
    if (!session) session = std::make_unique<Session>(1000);
    return *session;
}

// Times a full round of attaching the host, loading and cancelling on one dialog object. The host
// and tree are declared before the dialog and so outlive it, as it is given their addresses.
void BM_GraphicTypeDialogLoad(benchmark::State& state) {
    Session& s = Shared();
    Host host(s.workspace);
    NoTree tree;
    CreateGraphicTypeDialog dialog(&tree);
    for (auto _ : state) {
        dialog.SetContainer(&host);
        dialog.Load();
        // Reading the father list's count gives the loop a result the compiler must keep.
        benchmark::DoNotOptimize(dialog.father.ListCount());
        dialog.Cancel();
    }
}
BENCHMARK(BM_GraphicTypeDialogLoad)->Unit(benchmark::kMillisecond);

// The copy as the dialog makes it: the new type, then the procedure.
void BM_CopyGraphicType(benchmark::State& state) {
    Session& s = Shared();
    // Starts at 0 again each time the library calls the function with a new iteration count, so
    // names such as C0 come back in later calls.
    long n = 0;
    for (auto _ : state) {
        com::Ptr<cvo::ICvGraphicType> made;
        Check(s.builder->CreateGraphicType(Name(u"C", n++), 2006, nullptr, -1, made.Put()));
        CopyGraphicTypeContents(made.Get(), s.source.Get());
        // Deleting the copy is left out of the timing. It happens in each iteration so that copies
        // do not pile up and make the model larger for later iterations.
        state.PauseTiming();
        made->Delete(0);
        state.ResumeTiming();
    }
}
BENCHMARK(BM_CopyGraphicType)->Unit(benchmark::kMillisecond);

// The same calls in plain loops: the property and filter effects the copy visits, read and
// written where set, the filters added, the models and bindings read.
constexpr std::int32_t kPropertyEffects[] = {1053, 1127, 1047, -1227, 1054, 1227, 1106, 1185, 1233,
                                             1046, 1052, 1015, 1012,  1232, 1009, 1011, 1126, 1010};
// 29 candidates for each filter, so the 200 filters of the source cost 5800 IsEffectSet calls; the
// 18 property effects add 360 and the 35 type effects 35, making 6195 for one direct copy.
constexpr std::int32_t kFilterEffects[] = {
    1006, 1007, 1008, 1187, 1189, 1192, 1188, 1190, 1191, 1186, 1185, 1233, 1000, 1001, 1002,
    1018, 1020, 1021, 1019, 1193, 1194, 1165, 1015, 1012, 1009, 1011, 1010, 1060, 1023};
constexpr std::int32_t kTypeEffects[] = {1022, 1006, 1007, 1187, 1189, 1192, 1188, 1190, 1191,
                                         1186, 1008, 1024, 1127, 1185, 1233, 1000, 1001, 1002,
                                         1174, 1025, 1175, 1018, 1020, 1173, 1126, 1021, 1019,
                                         1015, 1012, 1009, 1011, 1010, 1023, 1193, 1194};

// Both objects are handled through the same interface T. The callers name T explicitly, which lets
// a discrete filter be passed as its more general ICvPropertyFilter.
template <typename T> void CopyEffects(T* to, T* from, const auto& effects) {
    for (std::int32_t e : effects) {
        std::int16_t set = 0;
        from->IsEffectSet(e, &set);
        // An effect not set on the source is skipped, so it is not written as an explicit value on
        // the target.
        if (set == 0) continue;
        com::Variant v;
        from->GetEffect(e, &v);
        to->SetEffect(e, v);
    }
}

// Expects an empty target and a source whose properties are all discrete, as AddProperty makes
// them. Some results are fetched and then left unused: those reads are part of the work being
// compared.
void DirectCopy(cvo::ICvGraphicType* to, cvo::ICvGraphicType* from) {
    com::Ptr<cvo::ICvAttributes> attributes;
    from->GetAttributes(attributes.Put());
    com::Ptr<cvo::ICvNames> names;
    from->GetFieldNames(names.Put());
    to->PutFieldNames(names.Get());
    com::Ptr<cvo::ICvDataSource> source;
    from->GetDataSource(source.Put());
    to->PutDataSource(source.Get());
    std::u16string query;
    from->GetQueryString(&query);
    to->PutQueryString(query);
    com::Ptr<cvo::ICvParameters> parameters;
    from->GetParameters(parameters.Put());
    to->PutParameters(parameters.Get());
    CopyEffects<cvo::ICvGraphicType>(to, from, kTypeEffects);
    com::Ptr<cvo::ICvProperties> properties;
    from->GetProperties(properties.Put());
    std::int32_t count = 0;
    properties->Count(&count);
    // Collections are indexed from 1, so the last item is at count itself.
    for (std::int32_t i = 1; i <= count; ++i) {
        com::Ptr<cvo::ICvProperty> p;
        properties->GetItem(i, p.Put());
        std::u16string name;
        p->GetName(&name);
        std::int32_t type = 0;
        p->GetType(&type);
        com::Variant valueType;
        // The value type is read as an effect of the source property because CreateProperty needs
        // it as an argument, before there is a new property to copy effects to.
        p->GetEffect(1048, &valueType);
        com::Ptr<cvo::ICvProperty> made;
        to->CreateProperty(name, type, static_cast<std::int32_t>(valueType.IntegerValue()), 1021,
                           made.Put());
        CopyEffects<cvo::ICvProperty>(made.Get(), p.Get(), kPropertyEffects);
        com::Ptr<cvo::ICvFlagModel> flag;
        p->GetDisplayFlagModel(flag.Put());
        made->PutRefDisplayFlagModel(flag.Get());
        auto fromDiscrete = p.As<cvo::ICvDiscreteProperty>();
        auto toDiscrete = made.As<cvo::ICvDiscreteProperty>();
        com::Ptr<cvo::ICvDiscreteFilters> filters;
        fromDiscrete->GetFilters(filters.Put());
        std::int32_t filterCount = 0;
        filters->Count(&filterCount);
        for (std::int32_t f = 1; f <= filterCount; ++f) {
            com::Ptr<cvo::ICvDiscreteFilter> filter;
            filters->GetItem(f, filter.Put());
            std::int32_t number = 0;
            filter->GetNumber(&number);
            std::u16string filterName;
            filter->GetName(&filterName);
            com::Variant value;
            // Effect 1060 supplies the value AddFilter needs. It is also in kFilterEffects, so it
            // is visited again below with the others.
            filter->GetEffect(1060, &value);
            com::Ptr<cvo::ICvDiscreteFilter> added;
            toDiscrete->AddFilter(number, filterName, value, added.Put());
            CopyEffects<cvo::ICvPropertyFilter>(added.Get(), filter.Get(), kFilterEffects);
            com::Ptr<cvo::ICvPatternModels> patterns;
            filter->GetPatternModels(patterns.Put());
            com::Ptr<cvo::ICvFilterEffects> entries;
            filter->GetFilterEffects(entries.Put());
        }
        com::Ptr<cvo::ICvAttribute> bound;
        p->GetAssociatedAttribute(bound.Put());
    }
    com::Ptr<cvo::ICvFlagModels> flags;
    from->GetFlagModels(flags.Put());
    com::Ptr<cvo::ICvPatternModels> patterns;
    from->GetPatternModels(patterns.Put());
}

// Same frame as BM_CopyGraphicType, with creation timed and deletion not, so the two figures
// differ only by the copy itself. The D prefix keeps its names apart from the C ones.
void BM_CopyGraphicTypeDirect(benchmark::State& state) {
    Session& s = Shared();
    long n = 0;
    for (auto _ : state) {
        com::Ptr<cvo::ICvGraphicType> made;
        Check(s.builder->CreateGraphicType(Name(u"D", n++), 2006, nullptr, -1, made.Put()));
        DirectCopy(made.Get(), s.source.Get());
        state.PauseTiming();
        made->Delete(0);
        state.ResumeTiming();
    }
}
BENCHMARK(BM_CopyGraphicTypeDirect)->Unit(benchmark::kMillisecond);

} // namespace
} // namespace vesk::designer::dialogs

// The early return for unknown arguments comes before any benchmark has run, so there is no
// session to close on that path.
int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    // The session closes before the program's statics go.
    vesk::designer::dialogs::SharedSession().reset();
    return 0;
}
