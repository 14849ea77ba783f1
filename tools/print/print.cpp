/*
 * Prints a view with a chosen title block and offers this to hosts as dispatch members. Initialize
 * supplies the workspace; Setup and ResolveTitleBlockType answer error 1004 without it. Title
 * blocks enter through AddTitleBlock, called by a host or by ApplyConfig for a text file that
 * ReadConfig has loaded. Setup runs the dialog and, if Imprime() then holds, goes on to
 * PrintDirect, which hosts can also call themselves. PrintDirect gathers the state into a PrintJob
 * for RunPrintJob.
 */
#include "print/print.h"

#include "errors/component_error.h"
#include "errors/tool_strings.h"
#include "platform/com/error_info.h"
#include "platform/file/read_file.h"
#include "platform/text/path.h"
#include "platform/win/ui_services.h"
#include "print/document_values.h"
#include "print/print_steps.h"
#include "print/title_block_file.h"

namespace vesk::tools {
namespace {

// A configuration file is a few lines; anything much larger is not one.
constexpr std::size_t kMaxConfigBytes = 4u << 20;

// Writes out only when the conversion succeeds; on failure the caller's string stays as it was.
com::HResult TextArgument(const com::Variant& value, std::u16string* out) {
    com::Variant text;
    const com::HResult hr = com::ChangeType(value, com::VarType::Bstr, text);
    if (com::Succeeded(hr)) *out = text.Text();
    return hr;
}

// A value without an object gives null, which PrintDirect and Setup take as no view given.
template <typename I> com::Ptr<I> ObjectArgument(const com::Variant& value) {
    if (value.Object() == nullptr) return nullptr;
    return com::Ptr<com::IUnknown>(value.Object()).As<I>();
}

// The title blocks seen by name: Count, and Item by position (from 1) or by name.
class TitleBlockList final : public com::DispatchObject<TitleBlockList, com::IDispatch> {
  public:
    // The list holds a reference to its Print, so a script that keeps the list can still read the
    // title blocks after dropping the Print.
    explicit TitleBlockList(com::Ptr<Print> owner) : owner_(std::move(owner)) {}
    static const com::DispatchTable<TitleBlockList>& Table() {
        using Args = std::span<const com::Variant>;
        static const com::DispatchTable<TitleBlockList> table = {
            {u"Count", nullptr,
             [](TitleBlockList& self, Args, com::Variant* out) {
                 if (out != nullptr)
                     *out =
                         com::Variant(static_cast<std::int32_t>(self.owner_->titleBlocks().Size()));
                 return com::S_OK;
             }},
            {u"Item",
             [](TitleBlockList& self, Args args, com::Variant* out) {
                 if (args.size() != 1) return com::DISP_E_BADPARAMCOUNT;
                 const TitleBlocks& blocks = self.owner_->titleBlocks();
                 TitleBlock* block = nullptr;
                 // Only a string is looked up by name, and anything else has to convert to a
                 // position. The string "2" is thus a name and not the second item.
                 if (args[0].Type() == com::VarType::Bstr) {
                     block = blocks.Find(args[0].Text());
                 } else {
                     com::Variant index;
                     if (com::Failed(com::ChangeType(args[0], com::VarType::I4, index)))
                         return com::DISP_E_TYPEMISMATCH;
                     const std::int64_t i = index.IntegerValue();
                     // With 3 blocks, 1 gives Items()[0] and 3 gives Items()[2], while 0 and 4
                     // leave block null and end in DISP_E_BADINDEX. Testing i >= 1 first keeps a
                     // negative value out of the cast to size_t.
                     if (i >= 1 && static_cast<std::size_t>(i) <= blocks.Size())
                         block = blocks.Items()[static_cast<std::size_t>(i - 1)].Get();
                 }
                 if (block == nullptr) return com::DISP_E_BADINDEX;
                 if (out != nullptr)
                     *out = com::Variant::Dispatch(
                         com::Ptr<com::IUnknown>(static_cast<com::IDispatch*>(block)));
                 return com::S_OK;
             }},
        };
        return table;
    }

  private:
    com::Ptr<Print> owner_;
};

} // namespace

const com::DispatchTable<Print>& Print::Table() {
    using Args = std::span<const com::Variant>;
    static const com::DispatchTable<Print> table = {
        {u"Initialize",
         [](Print& self, Args args, com::Variant*) {
             if (args.size() != 1) return com::DISP_E_BADPARAMCOUNT;
             self.Initialize(ObjectArgument<cvo::ICvWorkspace>(args[0]));
             return com::S_OK;
         }},
        {u"Setup",
         [](Print& self, Args args, com::Variant*) {
             if (args.size() > 1) return com::DISP_E_BADPARAMCOUNT;
             return self.Setup(args.empty() ? nullptr : ObjectArgument<cvo::ICvView>(args[0]));
         }},
        {u"TitleBlockTypeName", nullptr,
         [](Print& self, Args, com::Variant* out) {
             if (out != nullptr) *out = com::Variant(self.TitleBlockTypeName());
             return com::S_OK;
         },
         [](Print& self, Args args, com::Variant*) {
             std::u16string name;
             if (args.size() != 1) return com::DISP_E_BADPARAMCOUNT;
             const com::HResult hr = TextArgument(args[0], &name);
             if (com::Succeeded(hr)) self.PutTitleBlockTypeName(std::move(name));
             return hr;
         }},
        {u"AddTitleBlock",
         [](Print& self, Args args, com::Variant* out) {
             if (args.size() != 1) return com::DISP_E_BADPARAMCOUNT;
             com::Ptr<TitleBlock> block(OurObject<TitleBlock>(args[0]));
             if (!block) return com::DISP_E_TYPEMISMATCH;
             // A refused block is reported by the code alone: out is then left untouched, and true
             // is the one value written to it.
             const com::HResult hr = self.AddTitleBlock(std::move(block));
             if (com::Succeeded(hr) && out != nullptr) *out = com::Variant::Boolean(true);
             return hr;
         }},
        {u"Title", nullptr,
         [](Print& self, Args, com::Variant* out) {
             if (out != nullptr) *out = com::Variant(self.Title());
             return com::S_OK;
         },
         [](Print& self, Args args, com::Variant*) {
             std::u16string title;
             if (args.size() != 1) return com::DISP_E_BADPARAMCOUNT;
             const com::HResult hr = TextArgument(args[0], &title);
             if (com::Succeeded(hr)) self.PutTitle(std::move(title));
             return hr;
         }},
        {u"ReadConfig",
         [](Print& self, Args args, com::Variant* out) {
             std::u16string name;
             if (args.size() != 1) return com::DISP_E_BADPARAMCOUNT;
             com::HResult hr = TextArgument(args[0], &name);
             // Tells apart two kinds of S_OK: true when the file was applied to its end, false
             // when the choice of a file was cancelled or the read stopped early.
             bool read = false;
             if (com::Succeeded(hr)) hr = self.ReadConfig(name, &read);
             if (com::Succeeded(hr) && out != nullptr) *out = com::Variant::Boolean(read);
             return hr;
         }},
        {u"PrintDirect",
         [](Print& self, Args args, com::Variant*) {
             std::u16string name;
             if (args.size() != 2) return com::DISP_E_BADPARAMCOUNT;
             const com::HResult hr = TextArgument(args[0], &name);
             // Has to return before PrintDirect: name would still be empty, and an empty name
             // means printing without a title block.
             if (com::Failed(hr)) return hr;
             return self.PrintDirect(name, ObjectArgument<cvo::ICvView>(args[1]));
         }},
        {u"titleBlocks", nullptr,
         [](Print& self, Args, com::Variant* out) {
             if (out != nullptr)
                 *out = com::Variant::Dispatch(com::Ptr<com::IUnknown>(
                     static_cast<com::IDispatch*>(new TitleBlockList(com::Ptr<Print>(&self)))));
             return com::S_OK;
         }},
    };
    return table;
}

void Print::Initialize(com::Ptr<cvo::ICvWorkspace> workspace) {
    workspace_ = std::move(workspace);
    // A second interface of the same workspace. ResolveTitleBlockType tests it only when it has to
    // create a type, so existing types are found without it.
    builder_ = workspace_ ? workspace_.As<cvo::ICvWorkspaceBuilder>() : nullptr;
    dialog_.Initialize(workspace_);
}

com::HResult Print::AddTitleBlock(com::Ptr<TitleBlock> block) {
    return tools::AddTitleBlock(blocks_, std::move(block));
}

// Finds the graphic type by name in the workspace and creates it when it is missing; an empty name
// stands for TITLEBLOCK. type_ is set only at the end, so a failure keeps the type held before.
com::HResult Print::ResolveTitleBlockType(std::u16string_view name) {
    const std::u16string typeName = name.empty() ? u"TITLEBLOCK" : std::u16string(name);
    if (!workspace_) return RaiseComponentError(1004);
    com::Ptr<cvo::ICvGraphicType> type;
    com::HResult hr = workspace_->GetGraphicType(typeName, type.Put());
    if (com::Failed(hr)) return hr;
    if (!type) {
        if (!builder_) return RaiseComponentError(1004);
        // From here each step runs only while hr is a success, and the test at the end returns the
        // first failure. Success without a type is turned into error 1000, because type is
        // dereferenced next.
        hr = builder_->CreateGraphicType(typeName, 2008, nullptr, -1, type.Put());
        if (com::Succeeded(hr) && !type) hr = RaiseComponentError(1000);
        if (com::Succeeded(hr)) hr = type->SetEffect(1185, com::Variant(typeName));
        if (com::Succeeded(hr))
            hr = type->SetEffect(1020, com::Variant::Integer(com::VarType::I2, 1));
        if (com::Failed(hr)) return hr;
    }
    type_ = std::move(type);
    return com::S_OK;
}

com::HResult Print::ReadConfig(std::u16string_view fileName, bool* out) {
    *out = false;
    std::u16string path(fileName);
    if (path.empty()) {
        win::FileDialogRequest request;
        request.title = ToolString(1024).value_or(u"");
        request.filter = u"Texte(*.txt)|*.txt";
        const auto chosen = win::GetOpenFileName(request);
        // Cancelling is not an error, and out is already false at this point.
        if (!chosen) return com::S_OK;
        path = chosen->path;
    }
    if (path.empty()) return com::S_OK;
    std::string bytes;
    if (file::ReadRegularFile(text::ToOsPath(path), bytes, kMaxConfigBytes) != file::ReadStatus::Ok)
        return RaiseComponentError(1011);
    // The decoded text lives until this statement ends, so the view that ApplyConfig takes stays
    // valid while it runs.
    return ApplyConfig(DecodeTextFile(bytes), out);
}

// Carries out the steps in file order and sets out to true only after the last one. A missing end
// delimiter raises error 1001; a bad port, a refused block or a type that cannot be resolved ends
// the read quietly, with S_OK and out false.
com::HResult Print::ApplyConfig(std::u16string_view text, bool* out) {
    using Kind = ConfigStep::Kind;
    // Each block and zone is registered as its line is read; a read that stops keeps them.
    TitleBlock* current = nullptr;
    // Clears the error info that a failed step may have left, since the caller is told S_OK.
    const auto stop = [] {
        com::TakeErrorInfo();
        return com::S_OK;
    };
    for (const ConfigStep& step : ReadConfigSteps(text)) {
        switch (step.kind) {
        case Kind::TypeName:
            // Stored before it is resolved, so the name stays even if resolving fails. Resolving
            // needs the workspace, so a file that names a type stops here when read before
            // Initialize.
            typeName_ = step.typeName;
            if (com::Failed(ResolveTitleBlockType(typeName_))) return stop();
            break;
        case Kind::TitleBlock: {
            auto block = com::Make<TitleBlock>();
            block->name = step.block.name;
            block->cgmName = step.block.cgmName;
            block->titleAttribut = step.block.titleAttribut;
            // Taken before std::move empties block. current holds no reference of its own, so it
            // depends on blocks_ keeping the block alive while attributes are added.
            current = block.Get();
            if (com::Failed(AddTitleBlock(std::move(block)))) return stop();
            break;
        }
        case Kind::Attribut: {
            auto attribut = com::Make<TitleBlockAttribut>();
            attribut->numPort = step.attribut.numPort;
            attribut->attName = step.attribut.attName;
            attribut->label = step.attribut.label;
            attribut->textSize = step.attribut.textSize;
            attribut->fieldSize = step.attribut.fieldSize;
            attribut->locked = step.attribut.locked;
            attribut->font = step.attribut.font;
            attribut->textAlignment = step.attribut.textAlignment;
            // Goes to the block of the latest TitleBlock step. current is null until there is one,
            // so ReadConfigSteps has to report an earlier attribute as AttributWithoutBlock.
            if (com::Failed(current->AddAttribut(std::move(attribut)))) return stop();
            break;
        }
        case Kind::MissingBlockEnd:
            return RaiseComponentError(1001, kMissingBlockDelimiters);
        case Kind::MissingAttributEnd:
            return RaiseComponentError(1001, kMissingAttributDelimiters);
        case Kind::AttributWithoutBlock:
        case Kind::BadPort:
            return stop();
        }
    }
    *out = true;
    return com::S_OK;
}

com::HResult Print::Setup(com::Ptr<cvo::ICvView> view) {
    if (!workspace_) return RaiseComponentError(1004);
    if (!view) workspace_->GetActiveView(view.Put());
    view_ = view;
    // The dialog gets the view and the blocks before it is shown, and it works on blocks_ itself
    // through the pointer. Imprime() is read right after Run, so Run has to return only when the
    // dialog is finished.
    dialog_.PutView(view_);
    dialog_.SetTitleBlocks(&blocks_);
    dialog_.Show();
    GetSetupPresenter().Run(dialog_);
    if (!dialog_.Imprime()) return com::S_OK;
    // From now on every print takes the dialog's title and values.
    dialogValues_ = true;
    return PrintDirect(dialog_.nomCartouche(), view_);
}

com::HResult Print::PrintDirect(std::u16string_view titleBlockName, com::Ptr<cvo::ICvView> view) {
    // The view passed in comes first, then the one kept by the last Setup, then the active view.
    // view_ itself is not changed here.
    if (!view) view = view_;
    if (!view && workspace_) workspace_->GetActiveView(view.Put());
    TitleBlock* block = nullptr;
    // An empty name leaves block null and the job runs without one; a name that is not in blocks_
    // is error 1006 and no job runs.
    if (!titleBlockName.empty()) {
        block = blocks_.Find(titleBlockName);
        if (block == nullptr) return RaiseComponentError(1006);
    }
    // The job borrows raw pointers. They stay valid because the members and the local view hold
    // the references until RunPrintJob has returned.
    PrintJob job;
    job.workspace = workspace_.Get();
    job.builder = builder_.Get();
    job.view = view.Get();
    job.block = block;
    job.dialogValues = dialogValues_;
    job.dialogTitle = dialog_.Titre();
    job.fallbackTitle = title_;
    // The type is looked up or created only if the job asks for it and type_ is still empty.
    job.resolveType = [this]() -> com::HResult {
        if (type_) return com::S_OK;
        return ResolveTitleBlockType(typeName_);
    };
    // Reads type_ when called instead of copying it now, because resolveType may set it only while
    // the job runs.
    job.type = [this] { return type_.Get(); };
    RunPrintJob(job);
    return com::S_OK;
}

} // namespace vesk::tools
