// Stand-ins for object-model objects: every member answers E_NOTIMPL until a test object
// overrides the few members the code under test calls.
#pragma once

#include "cvo/collections.h"
#include "cvo/workspace.h"

namespace vesk::cvo::testing {

// Holds no state and leaves out-parameters as the caller set them, so a value passed to a setter
// cannot be read back. The override keyword ties each signature to the interface: if a parameter
// type changes there, this struct stops compiling instead of quietly declaring an unrelated
// function.
struct StubWorkspace : ICvWorkspace {
    using Base = ICvWorkspace;
    // Start-up code that stops on a failing result gets no further than this call, so a test of
    // anything later in that path has to override Initialize first.
    com::HResult Initialize(Text) override { return com::E_NOTIMPL; }
    com::HResult Terminate() override { return com::E_NOTIMPL; }
    com::HResult OpenSession(VariantBool, VariantBool) override { return com::E_NOTIMPL; }
    com::HResult CloseSession() override { return com::E_NOTIMPL; }
    com::HResult SaveSession(Text) override { return com::E_NOTIMPL; }
    com::HResult RestoreSession(Text) override { return com::E_NOTIMPL; }
    // A failure is not the answer "no". The flag is left alone, so a caller that starts it at true
    // and ignores the result carries on as if a session were open.
    com::HResult IsSessionOpen(VariantBool*) override { return com::E_NOTIMPL; }
    // No nesting count is kept. A test that wants to prove the two calls are paired has to
    // override both and count in its own object.
    com::HResult BeginWaitCursor() override { return com::E_NOTIMPL; }
    com::HResult EndWaitCursor() override { return com::E_NOTIMPL; }
    com::HResult SetTraceLevel(std::int32_t) override { return com::E_NOTIMPL; }
    // The mode given to PutSaveMode is dropped. To set a mode and read it back, a test object
    // overrides both members and shares one field between them.
    com::HResult GetSaveMode(std::int32_t*) override { return com::E_NOTIMPL; }
    com::HResult PutSaveMode(std::int32_t) override { return com::E_NOTIMPL; }
    // The string is not cleared on failure. An empty string stays empty, so a caller that ignores
    // the result cannot tell this failure from a session without a file name.
    com::HResult GetSessionFileName(std::u16string*) override { return com::E_NOTIMPL; }
    com::HResult PutSessionFileName(Text) override { return com::E_NOTIMPL; }
    com::HResult GetHelpFile(std::u16string*) override { return com::E_NOTIMPL; }
    com::HResult PutHelpFile(Text) override { return com::E_NOTIMPL; }
    // The sink arrives by value, and the parameter is gone on return, so no subscription is kept.
    // The cookie is not written either, which leaves the caller nothing valid to give to Unadvise.
    // An override that wants to raise events has to store the sink itself.
    com::HResult Advise(com::Ptr<ICvWorkspaceEvents>, std::uint32_t*) override {
        return com::E_NOTIMPL;
    }
    // No table of sinks exists, so the number is not checked. An override used together with an
    // overridden Advise has to recognise the cookies it gave out.
    com::HResult Unadvise(std::uint32_t) override { return com::E_NOTIMPL; }
    com::HResult RefreshToolbars() override { return com::E_NOTIMPL; }
    com::HResult SetStatus(Text) override { return com::E_NOTIMPL; }
    // The pointer keeps its old value on failure, so callers should start it at null. By the usual
    // COM rule, an override that succeeds hands over a counted reference which the caller
    // releases.
    com::HResult GetActiveView(ICvView**) override { return com::E_NOTIMPL; }
    com::HResult GetOpenedDocuments(ICvDocuments**) override { return com::E_NOTIMPL; }
    com::HResult GetOpenedViews(ICvViews**) override { return com::E_NOTIMPL; }
    com::HResult GetSelectedGraphics(ICvGraphics**) override { return com::E_NOTIMPL; }
    com::HResult GetSelectedFlags(ICvFlags**) override { return com::E_NOTIMPL; }
    // Nothing connects the collection getters with the lookups by name that follow. A test object
    // that overrides GetDocumentTypes alone still fails in GetDocumentType, even for a type its
    // collection holds.
    com::HResult GetDocumentTypes(ICvDocumentTypes**) override { return com::E_NOTIMPL; }
    com::HResult GetGraphicTypes(ICvGraphicTypes**) override { return com::E_NOTIMPL; }
    com::HResult GetDocumentType(Text, ICvDocumentType**) override { return com::E_NOTIMPL; }
    com::HResult GetGraphicType(Text, ICvGraphicType**) override { return com::E_NOTIMPL; }
    com::HResult GetFlagModel(Text, ICvFlagModel**) override { return com::E_NOTIMPL; }
    com::HResult GetPatternModel(Text, ICvPatternModel**) override { return com::E_NOTIMPL; }
    com::HResult GetFlagModels(ICvFlagModels**) override { return com::E_NOTIMPL; }
    com::HResult GetPatternModels(ICvPatternModels**) override { return com::E_NOTIMPL; }
    com::HResult GetSymbol(Text, ICvSymbol**) override { return com::E_NOTIMPL; }
    // The document type is an argument here, while StubDocumentType::OpenDocument is called on the
    // type itself. They are separate entry points, so a test overrides the one its code goes
    // through, or both with a shared answer.
    com::HResult OpenDocument(ICvDocumentType*, Text, VariantBool, ICvDocument**) override {
        return com::E_NOTIMPL;
    }
    com::HResult OpenFormDocument() override { return com::E_NOTIMPL; }
    // From here to CreateVectorImages the members take nothing but the out-pointer. Code that
    // first creates a collection and then fills it stops at the creation step until the override
    // supplies an object.
    com::HResult CreateCommand(ICvCommand**) override { return com::E_NOTIMPL; }
    com::HResult CreateLinks(ICvLinks**) override { return com::E_NOTIMPL; }
    com::HResult CreateNodes(ICvNodes**) override { return com::E_NOTIMPL; }
    com::HResult CreateDrawings(ICvDrawings**) override { return com::E_NOTIMPL; }
    com::HResult CreateGraphics(ICvGraphics**) override { return com::E_NOTIMPL; }
    com::HResult CreateFlags(ICvFlags**) override { return com::E_NOTIMPL; }
    com::HResult CreateProperties(ICvProperties**) override { return com::E_NOTIMPL; }
    com::HResult CreateSymbols(ICvSymbols**) override { return com::E_NOTIMPL; }
    com::HResult CreateDocuments(ICvDocuments**) override { return com::E_NOTIMPL; }
    com::HResult CreateGraphicTypes(ICvGraphicTypes**) override { return com::E_NOTIMPL; }
    com::HResult CreateDocumentTypes(ICvDocumentTypes**) override { return com::E_NOTIMPL; }
    com::HResult CreatePatternModels(ICvPatternModels**) override { return com::E_NOTIMPL; }
    com::HResult CreateFlagModels(ICvFlagModels**) override { return com::E_NOTIMPL; }
    com::HResult CreateDiscreteFilters(ICvDiscreteFilters**) override { return com::E_NOTIMPL; }
    com::HResult CreateBoundedFilters(ICvBoundedFilters**) override { return com::E_NOTIMPL; }
    com::HResult CreateRasterImages(ICvRasterImages**) override { return com::E_NOTIMPL; }
    com::HResult CreateVectorImages(ICvVectorImages**) override { return com::E_NOTIMPL; }
    // StubView has a member of the same name. Overriding one leaves the other failing, so check
    // whether the code under test clears the selection on the workspace or on a view.
    com::HResult UnselectAll() override { return com::E_NOTIMPL; }
    // The three typed senders take a text and the object concerned; SendEvent takes an integer and
    // two more texts instead. None of them reaches a sink passed to Advise, so sending an event
    // here runs no handler.
    com::HResult SendDocumentEvent(Text, ICvDocument*) override { return com::E_NOTIMPL; }
    com::HResult SendGraphicEvent(Text, ICvGraphic*) override { return com::E_NOTIMPL; }
    com::HResult SendViewEvent(Text, ICvView*) override { return com::E_NOTIMPL; }
    com::HResult SendEvent(Text, std::int32_t, Text, Text) override { return com::E_NOTIMPL; }
    com::HResult GetInteractorMode(std::int32_t*) override { return com::E_NOTIMPL; }
    // Setting takes a graphic type and a second integer besides the mode, but GetInteractorMode
    // has room for one integer. An override that has to check the other two arguments must expose
    // them by some other route.
    com::HResult SetInteractorMode(std::int32_t, ICvGraphicType*, std::int32_t) override {
        return com::E_NOTIMPL;
    }
    // Effects are keyed by an integer and carried in a com::Variant, so one member serves values
    // of different types. The reference belongs to the caller, so an override that records the
    // value has to copy it.
    com::HResult SetEffect(std::int32_t, const com::Variant&) override { return com::E_NOTIMPL; }
    com::HResult GetEffect(std::int32_t, com::Variant*) override { return com::E_NOTIMPL; }
    com::HResult IsEffectSet(std::int32_t, VariantBool*) override { return com::E_NOTIMPL; }
    // The two numbers come back through separate pointers. An override should write both before it
    // reports success, as a caller then has reason to read both.
    com::HResult GetScreenSize(std::int32_t*, std::int32_t*) override { return com::E_NOTIMPL; }
    com::HResult GetTileArea(ICvPoint**, ICvPoint**) override { return com::E_NOTIMPL; }
    // No area is remembered, so a later GetTileArea has nothing to report and UnsetTileArea
    // nothing to undo. A test of the whole sequence needs all three overridden over the same two
    // points.
    com::HResult SetTileArea(ICvPoint*, ICvPoint*) override { return com::E_NOTIMPL; }
    com::HResult TileViews(std::int32_t) override { return com::E_NOTIMPL; }
    com::HResult UnsetTileArea() override { return com::E_NOTIMPL; }
    // Without arguments or out-parameters, the result code is the sole trace of this call. A test
    // object that has to prove it happened must record it, for instance as an entry in a log.
    com::HResult PrintSetup() override { return com::E_NOTIMPL; }
    // Both doubles are left untouched. If the caller did not initialise them, reading them after
    // this failure is undefined behaviour, so the result has to be tested before any layout
    // arithmetic.
    com::HResult GetPrintableArea(double*, double*) override { return com::E_NOTIMPL; }
    // These effects form a family apart from SetEffect and GetEffect above, and they can be
    // removed as well as set; the plain workspace effects have no removing member. An override of
    // one family does not answer for the other.
    com::HResult GetHighlightingEffect(std::int32_t, com::Variant*) override {
        return com::E_NOTIMPL;
    }
    com::HResult SetHighlightingEffect(std::int32_t, const com::Variant&) override {
        return com::E_NOTIMPL;
    }
    com::HResult RemoveHighlightingEffect(std::int32_t) override { return com::E_NOTIMPL; }
    com::HResult IsHighlightingEffectSet(std::int32_t, VariantBool*) override {
        return com::E_NOTIMPL;
    }
    // Code that builds captions from numbered strings gets none here. An override can return a
    // text containing the number, which lets a test see which string was asked for.
    com::HResult LoadString(std::int32_t, std::u16string*) override { return com::E_NOTIMPL; }
    // The source is typed as plain com::IUnknown, so an override that needs more than its identity
    // has to query it for a richer interface. The two members that follow ask for com::IDispatch,
    // the interface for calls by name.
    com::HResult AddDataSource(com::IUnknown*, std::int32_t, Text) override {
        return com::E_NOTIMPL;
    }
    com::HResult AddUserProcedures(com::IDispatch*, Text) override { return com::E_NOTIMPL; }
    com::HResult AddUserAttributes(com::IDispatch*, Text) override { return com::E_NOTIMPL; }
    // What is passed to the Add members above does not turn up here. A test object that has to
    // show an added source must keep it and return it from both the collection getter and the
    // lookup by name.
    com::HResult GetDataSources(ICvDataSources**) override { return com::E_NOTIMPL; }
    com::HResult GetUserAttributeSets(ICvUserAttributeSets**) override { return com::E_NOTIMPL; }
    com::HResult GetUserProcedureSets(ICvUserProcedureSets**) override { return com::E_NOTIMPL; }
    com::HResult GetDataSource(Text, ICvDataSource**) override { return com::E_NOTIMPL; }
};

// Covers the building side: types, models, associations and behaviors. It has no tie to
// StubWorkspace, so a test object that plays both roles has to derive from both stubs, or two
// objects have to stand in for one workspace.
struct StubWorkspaceBuilder : ICvWorkspaceBuilder {
    using Base = ICvWorkspaceBuilder;
    // The document type comes first and the graphic type second, the same order as in
    // CreateAssociation. An override that matches created associations against later queries can
    // compare the pair directly.
    com::HResult GetAssociations(ICvDocumentType*, ICvGraphicType*, ICvAssociations**) override {
        return com::E_NOTIMPL;
    }
    com::HResult GetBehaviors(ICvBehaviors**) override { return com::E_NOTIMPL; }
    com::HResult CreateFlagModel(Text, ICvFlagModel**) override { return com::E_NOTIMPL; }
    // The two texts have the same type, so the compiler cannot catch them being exchanged. An
    // override that records both in order lets a test check it.
    com::HResult CreatePatternModel(Text, std::int32_t, Text, ICvPatternModel**) override {
        return com::E_NOTIMPL;
    }
    // One graphic type goes in and another comes out: the third argument is an input and the last
    // one the result. Code that feeds each new type into the next call stops at the first, since
    // no result is written.
    com::HResult CreateGraphicType(Text, std::int32_t, ICvGraphicType*, VariantBool,
                                   ICvGraphicType**) override {
        return com::E_NOTIMPL;
    }
    com::HResult CreateDocumentType(Text, ICvDocumentType*, ICvDocumentType**) override {
        return com::E_NOTIMPL;
    }
    com::HResult CreateAssociation(ICvDocumentType*, ICvGraphicType*, ICvAssociation**) override {
        return com::E_NOTIMPL;
    }
    // The inputs have the same shape as those of CreatePatternModel: a text, an integer and a
    // text. Only the type of the result tells the two signatures apart.
    com::HResult CreateBehavior(Text, std::int32_t, Text, ICvBehavior**) override {
        return com::E_NOTIMPL;
    }
    // Neither text is examined and no file is written, so a test of saving does not touch the
    // disk, but it has to capture the arguments in an override to check them.
    com::HResult SaveWorkspace(Text, Text) override { return com::E_NOTIMPL; }
    // This query is narrowed by an integer and a text, and it does not go through GetBehaviors.
    // Overriding the wider getter leaves this one failing.
    com::HResult GetBehaviorsOf(std::int32_t, Text, ICvBehaviors**) override {
        return com::E_NOTIMPL;
    }
    // The three deletions take no argument, so they cannot be limited to one entry. Code that
    // clears before it rebuilds sees a failure here, which is different from finding an empty
    // workspace.
    com::HResult DeleteDataSources() override { return com::E_NOTIMPL; }
    com::HResult DeleteAttributeSets() override { return com::E_NOTIMPL; }
    com::HResult DeleteProcedureSets() override { return com::E_NOTIMPL; }
};

// A command offers texts, two state queries and one action, and the stub keeps no relation between
// them. Whatever the code under test reads before running the command needs its own override.
struct StubCommand : ICvCommand {
    using Base = ICvCommand;
    com::HResult GetName(std::u16string*) override { return com::E_NOTIMPL; }
    // The text arrives as a view that does not own its characters. An override that keeps the name
    // has to copy it into a std::u16string, or it may be left pointing at a string that is gone.
    com::HResult PutName(std::u16string_view) override { return com::E_NOTIMPL; }
    com::HResult GetParameter(std::u16string*) override { return com::E_NOTIMPL; }
    com::HResult PutParameter(std::u16string_view) override { return com::E_NOTIMPL; }
    // The result is typed com::IUnknown**, not ICvWorkspace**. A caller needs a further interface
    // query to use it as a workspace, so the object an override returns has to answer that query
    // too.
    com::HResult GetWorkspace(com::IUnknown**) override { return com::E_NOTIMPL; }
    com::HResult GetStatusText(std::u16string*) override { return com::E_NOTIMPL; }
    com::HResult GetToolTipText(std::u16string*) override { return com::E_NOTIMPL; }
    // Execute does not consult IsEnabled. An override that reports a command as disabled therefore
    // does not stop it from running; a test of that rule has to look at whether the caller asks
    // first.
    com::HResult Execute() override { return com::E_NOTIMPL; }
    com::HResult IsChecked(VariantBool*) override { return com::E_NOTIMPL; }
    com::HResult IsEnabled(VariantBool*) override { return com::E_NOTIMPL; }
};

// A view leads to its document through GetDocument and to graphics through its selection. Both
// steps fail here, so a test object standing in the middle of such a chain overrides each step the
// code walks through.
struct StubView : ICvView {
    using Base = ICvView;
    com::HResult GetEffect(std::int32_t, com::Variant*) override { return com::E_NOTIMPL; }
    com::HResult SetEffect(std::int32_t, const com::Variant&) override { return com::E_NOTIMPL; }
    // Views can drop an effect, which the workspace stub has no member for. An override that
    // stores effects by number has to make IsEffectSet turn false again after this call.
    com::HResult RemoveEffect(std::int32_t) override { return com::E_NOTIMPL; }
    com::HResult IsEffectSet(std::int32_t, VariantBool*) override { return com::E_NOTIMPL; }
    com::HResult FitSelection() override { return com::E_NOTIMPL; }
    // The graphics are named by the caller here, while FitSelection and FitAll take no argument.
    // The three do not call one another, so a test has to override the one its code uses.
    com::HResult FitGraphics(ICvGraphics*) override { return com::E_NOTIMPL; }
    // The points are not dereferenced, so a null passes unnoticed in the stub. An override that
    // reads coordinates from them has to check first.
    com::HResult ZoomIn(ICvPoint*, ICvPoint*, std::int32_t) override { return com::E_NOTIMPL; }
    com::HResult GetLegend(ICvLegend**) override { return com::E_NOTIMPL; }
    com::HResult GetDocument(ICvDocument**) override { return com::E_NOTIMPL; }
    com::HResult GetName(std::u16string*) override { return com::E_NOTIMPL; }
    com::HResult GetSelectedGraphics(ICvGraphics**) override { return com::E_NOTIMPL; }
    // A raster image is created with two points, a vector image without any. Both start with two
    // texts of the same type, so only a recording override can show that they came in the right
    // order.
    com::HResult CreateRasterImage(std::u16string_view, std::u16string_view, ICvPoint*, ICvPoint*,
                                   ICvRasterImage**) override {
        return com::E_NOTIMPL;
    }
    com::HResult CreateVectorImage(std::u16string_view, std::u16string_view,
                                   ICvVectorImage**) override {
        return com::E_NOTIMPL;
    }
    com::HResult GetRasterImages(ICvRasterImages**) override { return com::E_NOTIMPL; }
    com::HResult GetVectorImages(ICvVectorImages**) override { return com::E_NOTIMPL; }
    // Printing reports failure rather than pretending to succeed. A test of a print path has to
    // override this member or PrintWithTitleBlock, depending on the branch taken, and overriding
    // just one also reveals a wrong branch.
    com::HResult PrintView(std::u16string_view, VariantBool) override { return com::E_NOTIMPL; }
    // Puts an integer and a drawing ahead of the text and flag that PrintView takes. The drawing
    // is a raw pointer, so an override that keeps it after returning needs a counted reference of
    // its own.
    com::HResult PrintWithTitleBlock(std::int32_t, ICvDrawing*, std::u16string_view,
                                     VariantBool) override {
        return com::E_NOTIMPL;
    }
    com::HResult GetDisplayArea(ICvPoint**, ICvPoint**) override { return com::E_NOTIMPL; }
    // Like GetDisplayArea and GetPosition, this answers with two point objects rather than four
    // numbers. An override has to supply both, and the caller ends up with two references to
    // release.
    com::HResult GetGraphicsBoundingBox(ICvGraphics*, ICvPoint**, ICvPoint**) override {
        return com::E_NOTIMPL;
    }
    com::HResult GetGraphicsInZone(ICvPoints*, ICvGraphics**) override { return com::E_NOTIMPL; }
    com::HResult Close() override { return com::E_NOTIMPL; }
    com::HResult SetActive() override { return com::E_NOTIMPL; }
    com::HResult BringToTop(VariantBool) override { return com::E_NOTIMPL; }
    // Minimize, Maximize and Restore do not change what these two report. A test object that
    // models the window needs one state shared by all five, or it could claim to be minimized and
    // maximized at once.
    com::HResult IsMinimized(VariantBool*) override { return com::E_NOTIMPL; }
    com::HResult IsMaximized(VariantBool*) override { return com::E_NOTIMPL; }
    com::HResult Minimize() override { return com::E_NOTIMPL; }
    com::HResult Maximize() override { return com::E_NOTIMPL; }
    com::HResult GetPosition(ICvPoint**, ICvPoint**) override { return com::E_NOTIMPL; }
    // The view is moved by two point objects. StubNode::Move and StubDrawing::Move take plain
    // doubles and integers instead, so an override cannot be copied from one stub to another.
    com::HResult Move(ICvPoint*, ICvPoint*) override { return com::E_NOTIMPL; }
    com::HResult FitAll() override { return com::E_NOTIMPL; }
    com::HResult Restore() override { return com::E_NOTIMPL; }
    // A failing result is not the same as finding nothing at the point. An override for a miss has
    // to settle what it reports, since a caller may test the result, the pointer or both.
    com::HResult GetGraphicAtPoint(ICvPoint*, ICvGraphic**) override { return com::E_NOTIMPL; }
    com::HResult Redraw(std::int32_t) override { return com::E_NOTIMPL; }
    com::HResult ExportAs(std::int32_t, std::u16string_view) override { return com::E_NOTIMPL; }
    com::HResult UnselectAll() override { return com::E_NOTIMPL; }
    com::HResult GetSelectedFlags(ICvFlags**) override { return com::E_NOTIMPL; }
    com::HResult GetTitle(std::u16string*) override { return com::E_NOTIMPL; }
    com::HResult PutTitle(std::u16string_view) override { return com::E_NOTIMPL; }
    com::HResult PaintOnDC(std::int32_t) override { return com::E_NOTIMPL; }
    // The handle comes back as a 32-bit integer, and PaintOnDC takes its target in the same form.
    // Callers have to convert before using either as a handle type.
    com::HResult GetHandle(std::int32_t*) override { return com::E_NOTIMPL; }
};

// A view hands this object out through GetLegend. Overriding members here has no effect on code
// that starts from a view until that getter returns the object as well.
struct StubLegend : ICvLegend {
    using Base = ICvLegend;
    com::HResult GetView(ICvView**) override { return com::E_NOTIMPL; }
    com::HResult GetIsVisible(VariantBool*) override { return com::E_NOTIMPL; }
    com::HResult Hide() override { return com::E_NOTIMPL; }
    // Show takes an integer and Hide takes nothing, and neither affects GetIsVisible. A test
    // object that toggles the legend has to update the flag in both.
    com::HResult Show(std::int32_t) override { return com::E_NOTIMPL; }
    com::HResult Refresh(std::int32_t) override { return com::E_NOTIMPL; }
};

// Nothing is remembered between calls: Save does not clear a modified state, and SetModified does
// not set one. A test of saving rules needs SetModified, IsModified and Save overridden over one
// field.
struct StubDocument : ICvDocument {
    using Base = ICvDocument;
    com::HResult GetType(ICvDocumentType**) override { return com::E_NOTIMPL; }
    com::HResult GetName(std::u16string*) override { return com::E_NOTIMPL; }
    com::HResult Open() override { return com::E_NOTIMPL; }
    com::HResult Save() override { return com::E_NOTIMPL; }
    com::HResult Close() override { return com::E_NOTIMPL; }
    // Only a result code comes back, not the view. Code that wants the view it has just opened
    // must fetch it by another call, such as GetViews, which then needs an override too.
    com::HResult NewView() override { return com::E_NOTIMPL; }
    com::HResult Refresh() override { return com::E_NOTIMPL; }
    com::HResult GetGraphics(ICvGraphics**) override { return com::E_NOTIMPL; }
    com::HResult GetViews(ICvViews**) override { return com::E_NOTIMPL; }
    com::HResult GetGraphicsByType(ICvGraphicType*, ICvGraphics**) override {
        return com::E_NOTIMPL;
    }
    // Selects by an integer class, where GetGraphicsByType takes a type object. The integer can be
    // compared with what a graphic's GetGraphicClass returns, so overrides of the two should
    // agree.
    com::HResult GetGraphicsByClass(std::int32_t, ICvGraphics**) override { return com::E_NOTIMPL; }
    // The three integers after the nodes share one type, so exchanging them still compiles. Record
    // them in order if a test depends on which is which.
    com::HResult GetLinksBetweenNodes(ICvNode*, ICvNode*, std::int32_t, std::int32_t, std::int32_t,
                                      ICvLinks**) override {
        return com::E_NOTIMPL;
    }
    // The five creators of graphics share a frame: graphic type and text first, then a flag and
    // the out-pointer last. What stands between tells them apart; for a node and a drawing it is
    // two doubles.
    com::HResult CreateNode(ICvGraphicType*, std::u16string_view, double, double, VariantBool,
                            ICvNode**) override {
        return com::E_NOTIMPL;
    }
    // Takes both nodes as arguments. Code that makes its nodes through CreateNode stops there, so
    // a test of link creation has to get node creation or lookup working first.
    com::HResult CreateLink(ICvGraphicType*, std::u16string_view, ICvNode*, ICvNode*, std::int32_t,
                            std::int32_t, VariantBool, ICvLink**) override {
        return com::E_NOTIMPL;
    }
    // Has the arguments of CreateLink with a link inserted ahead of the two nodes. The result is
    // an ICvSubLink, so an object made for CreateLink does not fit by type alone.
    com::HResult CreateSubLink(ICvGraphicType*, std::u16string_view, ICvLink*, ICvNode*, ICvNode*,
                               std::int32_t, std::int32_t, VariantBool, ICvSubLink**) override {
        return com::E_NOTIMPL;
    }
    com::HResult CreateDrawing(ICvGraphicType*, std::u16string_view, double, double, VariantBool,
                               ICvDrawing**) override {
        return com::E_NOTIMPL;
    }
    // The place is given by a link, an integer and one double, not by a pair of coordinates as in
    // CreateNode. An override that records positions cannot use the same fields for both.
    com::HResult CreateNodeOnLink(ICvGraphicType*, std::u16string_view, ICvLink*, std::int32_t,
                                  double, VariantBool, ICvNodeOnLink**) override {
        return com::E_NOTIMPL;
    }
    com::HResult SetModified(VariantBool) override { return com::E_NOTIMPL; }
    com::HResult Redraw(std::int32_t) override { return com::E_NOTIMPL; }
    // DeleteArchive does not influence this answer. To test that an archive is gone after
    // deletion, override both and let the deletion clear a flag that this member reads.
    com::HResult IsArchiveExist(VariantBool*) override { return com::E_NOTIMPL; }
    com::HResult DeleteArchive() override { return com::E_NOTIMPL; }
    com::HResult IsModified(VariantBool*) override { return com::E_NOTIMPL; }
    com::HResult RestoreInitialPosition(std::int32_t, std::int32_t) override {
        return com::E_NOTIMPL;
    }
    // The kind of graphic has to be known before the lookup, as nodes, links and drawings each
    // have their own member. Code that tries one after the other relies on a miss being reported
    // in a way it can recognise.
    com::HResult GetNode(std::u16string_view, ICvNode**) override { return com::E_NOTIMPL; }
    com::HResult GetLink(std::u16string_view, ICvLink**) override { return com::E_NOTIMPL; }
    com::HResult GetDrawing(std::u16string_view, ICvDrawing**) override { return com::E_NOTIMPL; }
    com::HResult RefreshLegend(std::int32_t) override { return com::E_NOTIMPL; }
    // The value comes back as a string, not as a com::Variant, so an override for a number or a
    // date has to format it. It also decides how an unknown name is reported; the stub fails and
    // leaves the string as it was.
    com::HResult GetAttributeValue(std::u16string_view, std::u16string*) override {
        return com::E_NOTIMPL;
    }
    // This mode is separate from the one on StubWorkspace. If the code under test copies the mode
    // from the workspace to the document, both objects need overrides.
    com::HResult GetSaveMode(std::int32_t*) override { return com::E_NOTIMPL; }
    com::HResult PutSaveMode(std::int32_t) override { return com::E_NOTIMPL; }
    // The user data and the values to match arrive as two collections, so an override has to pair
    // them up and decide what unequal lengths mean. The version on StubGraphicType has no type
    // argument, because the object itself is the type.
    com::HResult GetGraphicsByUserData(ICvUserDatas*, ICvValues*, ICvGraphicType*,
                                       ICvGraphics**) override {
        return com::E_NOTIMPL;
    }
};

// Describes a kind of document: attributes, query, place in a hierarchy and the documents of that
// kind. The members do not feed one another, so an override of GetDocuments does not make
// GetDocument find anything.
struct StubDocumentType : ICvDocumentType {
    using Base = ICvDocumentType;
    com::HResult GetName(std::u16string*) override { return com::E_NOTIMPL; }
    com::HResult PutName(std::u16string_view) override { return com::E_NOTIMPL; }
    com::HResult GetMetaType(std::int32_t*) override { return com::E_NOTIMPL; }
    com::HResult GetAttributes(ICvAttributes**) override { return com::E_NOTIMPL; }
    com::HResult GetAttribute(std::u16string_view, ICvAttribute**) override {
        return com::E_NOTIMPL;
    }
    // Only an override can make a new attribute appear in GetAttributes and GetAttribute. A test
    // that creates one and then looks it up needs a common store behind the members involved.
    com::HResult CreateAttribute(std::u16string_view, std::int32_t, ICvAttribute**) override {
        return com::E_NOTIMPL;
    }
    com::HResult GetFieldNames(ICvNames**) override { return com::E_NOTIMPL; }
    com::HResult PutFieldNames(ICvNames*) override { return com::E_NOTIMPL; }
    // The query text, its field names, its parameters and its data source are separate properties,
    // and no check compares them. An override can hold a set that does not fit together, so the
    // test data has to be consistent by itself.
    com::HResult GetQueryString(std::u16string*) override { return com::E_NOTIMPL; }
    com::HResult PutQueryString(std::u16string_view) override { return com::E_NOTIMPL; }
    com::HResult GetParameters(ICvParameters**) override { return com::E_NOTIMPL; }
    com::HResult PutParameters(ICvParameters*) override { return com::E_NOTIMPL; }
    com::HResult GetDataSource(ICvDataSource**) override { return com::E_NOTIMPL; }
    com::HResult PutDataSource(ICvDataSource*) override { return com::E_NOTIMPL; }
    // Takes a 16-bit argument, unlike the Delete of StubProperty and StubAssociation, which take
    // none. An override written without it is a different function and leaves this one in force.
    com::HResult Delete(std::int16_t) override { return com::E_NOTIMPL; }
    com::HResult GetGraphicTypes(ICvGraphicTypes**) override { return com::E_NOTIMPL; }
    com::HResult GetFather(ICvDocumentType**) override { return com::E_NOTIMPL; }
    // Ancestors and descendants are not worked out from GetFather and GetChildren. For a chain of
    // three types, the lowest has one father but two ancestors, and a test object has to supply
    // both answers.
    com::HResult GetAncestors(ICvDocumentTypes**) override { return com::E_NOTIMPL; }
    com::HResult GetChildren(ICvDocumentTypes**) override { return com::E_NOTIMPL; }
    com::HResult GetDescendants(ICvDocumentTypes**) override { return com::E_NOTIMPL; }
    com::HResult GetDocuments(ICvDocuments**) override { return com::E_NOTIMPL; }
    com::HResult GetDocument(std::u16string_view, ICvDocument**) override { return com::E_NOTIMPL; }
    // The flag is written std::int16_t here and VariantBool in the workspace's OpenDocument.
    // Follow the spelling of the member being overridden.
    com::HResult OpenDocument(std::u16string_view, std::int16_t, ICvDocument**) override {
        return com::E_NOTIMPL;
    }
    com::HResult DeleteDocuments() override { return com::E_NOTIMPL; }
};

// Opens with the same attribute, query and data-source members as StubDocumentType, written out
// again because the two stubs share no stub base. A helper override for one does not carry over to
// the other.
struct StubGraphicType : ICvGraphicType {
    using Base = ICvGraphicType;
    com::HResult GetName(std::u16string*) override { return com::E_NOTIMPL; }
    com::HResult PutName(std::u16string_view) override { return com::E_NOTIMPL; }
    com::HResult GetMetaType(std::int32_t*) override { return com::E_NOTIMPL; }
    com::HResult GetAttributes(ICvAttributes**) override { return com::E_NOTIMPL; }
    com::HResult GetAttribute(std::u16string_view, ICvAttribute**) override {
        return com::E_NOTIMPL;
    }
    com::HResult CreateAttribute(std::u16string_view, std::int32_t, ICvAttribute**) override {
        return com::E_NOTIMPL;
    }
    com::HResult GetFieldNames(ICvNames**) override { return com::E_NOTIMPL; }
    com::HResult PutFieldNames(ICvNames*) override { return com::E_NOTIMPL; }
    com::HResult GetQueryString(std::u16string*) override { return com::E_NOTIMPL; }
    com::HResult PutQueryString(std::u16string_view) override { return com::E_NOTIMPL; }
    com::HResult GetParameters(ICvParameters**) override { return com::E_NOTIMPL; }
    com::HResult PutParameters(ICvParameters*) override { return com::E_NOTIMPL; }
    com::HResult GetDataSource(ICvDataSource**) override { return com::E_NOTIMPL; }
    com::HResult PutDataSource(ICvDataSource*) override { return com::E_NOTIMPL; }
    com::HResult Delete(std::int16_t) override { return com::E_NOTIMPL; }
    com::HResult GetGraphicClass(std::int32_t*) override { return com::E_NOTIMPL; }
    com::HResult GetFather(ICvGraphicType**) override { return com::E_NOTIMPL; }
    com::HResult GetAncestors(ICvGraphicTypes**) override { return com::E_NOTIMPL; }
    com::HResult GetChildren(ICvGraphicTypes**) override { return com::E_NOTIMPL; }
    com::HResult GetDescendants(ICvGraphicTypes**) override { return com::E_NOTIMPL; }
    com::HResult GetDocumentTypes(ICvDocumentTypes**) override { return com::E_NOTIMPL; }
    com::HResult GetProperties(ICvProperties**) override { return com::E_NOTIMPL; }
    com::HResult GetProperty(std::u16string_view, ICvProperty**) override { return com::E_NOTIMPL; }
    // Three integers follow the text, and the compiler cannot tell them apart. GetType on a
    // property returns a single integer, so the object an override creates has to be given the
    // right one of the three.
    com::HResult CreateProperty(std::u16string_view, std::int32_t, std::int32_t, std::int32_t,
                                ICvProperty**) override {
        return com::E_NOTIMPL;
    }
    // Dissociating takes just the text, so an override that supports both has to use the text as
    // its key and not the property object.
    com::HResult AssociateProperty(ICvProperty*, std::u16string_view) override {
        return com::E_NOTIMPL;
    }
    com::HResult DissociateProperty(std::u16string_view) override { return com::E_NOTIMPL; }
    com::HResult AssociatedPropertyAttribute(std::u16string_view, ICvAttribute**) override {
        return com::E_NOTIMPL;
    }
    // Repeats the property association for user data. The two sets have their own removing
    // members, so the same text may occur in both and an override should store them apart.
    com::HResult AssociateUserData(ICvUserData*, std::u16string_view) override {
        return com::E_NOTIMPL;
    }
    com::HResult DissociateUserData(std::u16string_view) override { return com::E_NOTIMPL; }
    com::HResult AssociatedUserDataAttribute(std::u16string_view, ICvAttribute**) override {
        return com::E_NOTIMPL;
    }
    com::HResult GetEffect(std::int32_t, com::Variant*) override { return com::E_NOTIMPL; }
    com::HResult SetEffect(std::int32_t, const com::Variant&) override { return com::E_NOTIMPL; }
    com::HResult RemoveEffect(std::int32_t) override { return com::E_NOTIMPL; }
    com::HResult IsEffectSet(std::int32_t, std::int16_t*) override { return com::E_NOTIMPL; }
    // Effects on a sub-symbol need two keys, the text and the integer. Storing them by the integer
    // alone would let the effect of one sub-symbol overwrite that of another.
    com::HResult SetSubSymbolEffect(std::u16string_view, std::int32_t,
                                    const com::Variant&) override {
        return com::E_NOTIMPL;
    }
    com::HResult GetSubSymbolEffect(std::u16string_view, std::int32_t, com::Variant*) override {
        return com::E_NOTIMPL;
    }
    com::HResult IsSubSymbolEffectSet(std::u16string_view, std::int32_t, std::int16_t*) override {
        return com::E_NOTIMPL;
    }
    com::HResult RemoveSubSymbolEffect(std::u16string_view, std::int32_t) override {
        return com::E_NOTIMPL;
    }
    com::HResult GetGraphicTypeEffects(ICvGraphicTypeEffects**) override { return com::E_NOTIMPL; }
    // Pole effects repeat the four sub-symbol operations with the same parameter types. Calling
    // the wrong family therefore compiles, and just a separate override for each shows the mix-up.
    com::HResult SetPoleEffect(std::u16string_view, std::int32_t, const com::Variant&) override {
        return com::E_NOTIMPL;
    }
    com::HResult GetPoleEffect(std::u16string_view, std::int32_t, com::Variant*) override {
        return com::E_NOTIMPL;
    }
    com::HResult IsPoleEffectSet(std::u16string_view, std::int32_t, std::int16_t*) override {
        return com::E_NOTIMPL;
    }
    com::HResult RemovePoleEffect(std::u16string_view, std::int32_t) override {
        return com::E_NOTIMPL;
    }
    com::HResult GetFlagModels(ICvFlagModels**) override { return com::E_NOTIMPL; }
    com::HResult GetPatternModels(ICvPatternModels**) override { return com::E_NOTIMPL; }
    com::HResult GetPatternModel(std::u16string_view, ICvPatternModel**) override {
        return com::E_NOTIMPL;
    }
    com::HResult GetFlagModel(std::u16string_view, ICvFlagModel**) override {
        return com::E_NOTIMPL;
    }
    // Adding a flag model needs an integer besides the model, while adding a pattern model does
    // not. RemoveFlagModel receives the model alone, so the integer cannot be part of the key for
    // removal.
    com::HResult AddFlagModel(ICvFlagModel*, std::int32_t) override { return com::E_NOTIMPL; }
    com::HResult RemoveFlagModel(ICvFlagModel*) override { return com::E_NOTIMPL; }
    com::HResult AddPatternModel(ICvPatternModel*) override { return com::E_NOTIMPL; }
    com::HResult RemovePatternModel(ICvPatternModel*) override { return com::E_NOTIMPL; }
    // One text can lead to several properties here, as the result is a collection. An override
    // backed by a map with one property per text could not represent that.
    com::HResult GetAssociatedProperties(std::u16string_view, ICvProperties**) override {
        return com::E_NOTIMPL;
    }
    com::HResult GetAssociatedUserDatas(std::u16string_view, ICvUserDatas**) override {
        return com::E_NOTIMPL;
    }
    com::HResult GetGraphicGroup(ICvGraphicType**) override { return com::E_NOTIMPL; }
    com::HResult GetGraphics(ICvGraphics**) override { return com::E_NOTIMPL; }
    com::HResult GetGraphic(std::u16string_view, ICvGraphic**) override { return com::E_NOTIMPL; }
    com::HResult DeleteGraphics() override { return com::E_NOTIMPL; }
    com::HResult GetGraphicsByUserData(ICvUserDatas*, ICvValues*, ICvGraphics**) override {
        return com::E_NOTIMPL;
    }
    // The answer is a 16-bit flag, and a failure leaves it as it was. COM's true is -1 rather than
    // 1, so an override should return that value in case a caller compares instead of testing for
    // non-zero.
    com::HResult GetIsGraphicGroup(std::int16_t*) override { return com::E_NOTIMPL; }
    com::HResult PutIsGraphicGroup(std::int16_t) override { return com::E_NOTIMPL; }
};

// A property carries its own effects, in the same four operations as a graphic type. Setting an
// effect on one is not visible on the other, as neither stub looks at its owner.
struct StubProperty : ICvProperty {
    using Base = ICvProperty;
    com::HResult GetName(std::u16string*) override { return com::E_NOTIMPL; }
    com::HResult PutName(std::u16string_view) override { return com::E_NOTIMPL; }
    com::HResult GetType(std::int32_t*) override { return com::E_NOTIMPL; }
    com::HResult GetEffect(std::int32_t, com::Variant*) override { return com::E_NOTIMPL; }
    com::HResult SetEffect(std::int32_t, const com::Variant&) override { return com::E_NOTIMPL; }
    com::HResult RemoveEffect(std::int32_t) override { return com::E_NOTIMPL; }
    com::HResult IsEffectSet(std::int32_t, std::int16_t*) override { return com::E_NOTIMPL; }
    com::HResult GetGraphicType(ICvGraphicType**) override { return com::E_NOTIMPL; }
    com::HResult Delete() override { return com::E_NOTIMPL; }
    // The attribute can also be reached from the graphic type, through
    // AssociatedPropertyAttribute. If the code under test uses both ways, the two overrides have
    // to return the same object.
    com::HResult GetAssociatedAttribute(ICvAttribute**) override { return com::E_NOTIMPL; }
    com::HResult GetDisplayFlagModel(ICvFlagModel**) override { return com::E_NOTIMPL; }
    // PutRef marks the assignment of an object reference, where Put passes a plain value. An
    // override that keeps the model for GetDisplayFlagModel needs a counted pointer, since the
    // argument is a raw one.
    com::HResult PutRefDisplayFlagModel(ICvFlagModel*) override { return com::E_NOTIMPL; }
};

// Covers what graphics have in common: selection, display, flags, labels and values. StubNode,
// StubLink and StubDrawing do not derive from it, so overrides made here do not reach them.
struct StubGraphic : ICvGraphic {
    using Base = ICvGraphic;
    com::HResult GetType(ICvGraphicType**) override { return com::E_NOTIMPL; }
    com::HResult GetName(std::u16string*) override { return com::E_NOTIMPL; }
    com::HResult GetDocument(ICvDocument**) override { return com::E_NOTIMPL; }
    com::HResult GetGraphicClass(std::int32_t*) override { return com::E_NOTIMPL; }
    com::HResult GetFlags(ICvFlags**) override { return com::E_NOTIMPL; }
    // Does not change what IsSelected reports, nor the selected graphics a view or workspace
    // returns. A test of selection has to keep those answers in step itself.
    com::HResult Unselect(VariantBool) override { return com::E_NOTIMPL; }
    com::HResult Center() override { return com::E_NOTIMPL; }
    com::HResult Select(VariantBool) override { return com::E_NOTIMPL; }
    com::HResult Refresh(VariantBool) override { return com::E_NOTIMPL; }
    com::HResult Undisplay(VariantBool) override { return com::E_NOTIMPL; }
    com::HResult Display(VariantBool) override { return com::E_NOTIMPL; }
    com::HResult Remove(VariantBool) override { return com::E_NOTIMPL; }
    com::HResult CreateFlag(ICvFlagModel*, std::int32_t, std::int32_t, ICvFlag**) override {
        return com::E_NOTIMPL;
    }
    // A flag is found by its model, the same object that CreateFlag takes first. An override of
    // both can therefore use the model as its key.
    com::HResult GetFlag(ICvFlagModel*, ICvFlag**) override { return com::E_NOTIMPL; }
    // The value is read from the graphic, but the property object says which one. An override
    // compares that pointer, so a test has to pass the same property object to reading and
    // writing.
    com::HResult GetPropertyValue(ICvProperty*, com::Variant*) override { return com::E_NOTIMPL; }
    com::HResult SetPropertyValue(ICvProperty*, const com::Variant&) override {
        return com::E_NOTIMPL;
    }
    com::HResult GetUserDataValue(ICvUserData*, com::Variant*) override { return com::E_NOTIMPL; }
    com::HResult SetUserDataValue(ICvUserData*, const com::Variant&) override {
        return com::E_NOTIMPL;
    }
    // A label is addressed by its property, so its effects need the pair of property and integer
    // as key. The removing member is named UnsetLabelEffect, not RemoveEffect as on nodes and
    // links.
    com::HResult SetLabelEffect(ICvProperty*, std::int32_t, const com::Variant&) override {
        return com::E_NOTIMPL;
    }
    com::HResult GetLabelEffect(ICvProperty*, std::int32_t, com::Variant*) override {
        return com::E_NOTIMPL;
    }
    // The position is asked for per view, whereas MoveLabel takes no view. An override has to
    // decide how one move shows up in the answers for different views.
    com::HResult GetLabelPosition(ICvView*, ICvProperty*, ICvPoint**) override {
        return com::E_NOTIMPL;
    }
    com::HResult MoveLabel(ICvProperty*, double, double, std::int32_t) override {
        return com::E_NOTIMPL;
    }
    com::HResult IsSelected(VariantBool*) override { return com::E_NOTIMPL; }
    com::HResult GetAttributeValue(std::u16string_view, std::u16string*) override {
        return com::E_NOTIMPL;
    }
    com::HResult IsLabelEffectSet(ICvProperty*, std::int32_t, VariantBool*) override {
        return com::E_NOTIMPL;
    }
    com::HResult UnsetLabelEffect(ICvProperty*, std::int32_t) override { return com::E_NOTIMPL; }
    com::HResult GetLabelBoundingBox(ICvView*, ICvProperty*, ICvPoints**) override {
        return com::E_NOTIMPL;
    }
    com::HResult DeleteUserData(ICvUserData*) override { return com::E_NOTIMPL; }
};

// Repeats the identity members of StubGraphic instead of inheriting them. An object that code uses
// both as a node and as a graphic has to give the same type, name and document through both
// interfaces.
struct StubNode : ICvNode {
    using Base = ICvNode;
    com::HResult GetType(ICvGraphicType**) override { return com::E_NOTIMPL; }
    com::HResult GetName(std::u16string*) override { return com::E_NOTIMPL; }
    com::HResult GetDocument(ICvDocument**) override { return com::E_NOTIMPL; }
    com::HResult GetGraphicClass(std::int32_t*) override { return com::E_NOTIMPL; }
    // Takes two integers after the coordinates, where StubDrawing::Move takes one. Neither moves
    // anything here, so GetX and GetY need overrides reading the same fields if a test checks the
    // new place.
    com::HResult Move(double, double, std::int32_t, std::int32_t) override {
        return com::E_NOTIMPL;
    }
    com::HResult GetIncidentLinks(std::int32_t, ICvLinks**) override { return com::E_NOTIMPL; }
    com::HResult GetX(double*) override { return com::E_NOTIMPL; }
    com::HResult GetY(double*) override { return com::E_NOTIMPL; }
    com::HResult GetEffect(std::int32_t, com::Variant*) override { return com::E_NOTIMPL; }
    com::HResult SetEffect(std::int32_t, const com::Variant&) override { return com::E_NOTIMPL; }
    com::HResult RemoveEffect(std::int32_t) override { return com::E_NOTIMPL; }
    com::HResult IsEffectSet(std::int32_t, VariantBool*) override { return com::E_NOTIMPL; }
    // Sub-symbol effects can be set and removed on a node, but not read back through it. A test
    // has to look at what its override recorded.
    com::HResult SetSubSymbolEffect(std::u16string_view, std::int32_t,
                                    const com::Variant&) override {
        return com::E_NOTIMPL;
    }
    com::HResult RemoveSubSymbolEffect(std::u16string_view, std::int32_t) override {
        return com::E_NOTIMPL;
    }
    // Answers with a point and a flag together. An override should write both, because a caller
    // may look at the flag before it uses the point.
    com::HResult GetPortPosition(ICvView*, std::int32_t, std::int32_t, ICvPoint**,
                                 VariantBool*) override {
        return com::E_NOTIMPL;
    }
    // The initial position is kept apart from GetX and GetY, and the initial rotation is a
    // separate double. RestoreInitialPosition copies nothing here, so a test of restoring has to
    // do the copying in its override.
    com::HResult GetInitialPosition(ICvPoint**) override { return com::E_NOTIMPL; }
    com::HResult PutRefInitialPosition(ICvPoint*) override { return com::E_NOTIMPL; }
    com::HResult GetInitialRotation(double*) override { return com::E_NOTIMPL; }
    com::HResult PutInitialRotation(double) override { return com::E_NOTIMPL; }
    com::HResult RestoreInitialPosition(std::int32_t, std::int32_t) override {
        return com::E_NOTIMPL;
    }
    com::HResult GetGraphicMaster(ICvGraphic**) override { return com::E_NOTIMPL; }
    com::HResult PutRefGraphicMaster(ICvGraphic*) override { return com::E_NOTIMPL; }
    com::HResult GetGraphicSlaves(ICvGraphics**) override { return com::E_NOTIMPL; }
    // Adding a slave here does not set the master on the other object. A test object that models
    // the relation has to update both ends, and undo both in RemoveGraphicSlave.
    com::HResult AddGraphicSlave(ICvGraphic*) override { return com::E_NOTIMPL; }
    com::HResult RemoveGraphicSlave(ICvGraphic*) override { return com::E_NOTIMPL; }
    // A separate query from GetEffect, with the same parameters. Calling one for the other
    // compiles, so give the two overrides different values when a test has to tell them apart.
    com::HResult GetCurrentEffect(std::int32_t, com::Variant*) override { return com::E_NOTIMPL; }
};

// A link has two ends, a list of points and effects, and none of them is stored. Code that follows
// a link to its nodes stops at the first GetFromNode or GetToNode.
struct StubLink : ICvLink {
    using Base = ICvLink;
    com::HResult GetType(ICvGraphicType**) override { return com::E_NOTIMPL; }
    com::HResult GetName(std::u16string*) override { return com::E_NOTIMPL; }
    com::HResult GetDocument(ICvDocument**) override { return com::E_NOTIMPL; }
    com::HResult GetGraphicClass(std::int32_t*) override { return com::E_NOTIMPL; }
    com::HResult GetFromNode(ICvNode**) override { return com::E_NOTIMPL; }
    // An end consists of a node, set by reference, and a port, set as a number. They are two
    // calls, so an override sees a moment when the new node is still paired with the old port.
    com::HResult PutRefFromNode(ICvNode*) override { return com::E_NOTIMPL; }
    com::HResult GetToNode(ICvNode**) override { return com::E_NOTIMPL; }
    com::HResult PutRefToNode(ICvNode*) override { return com::E_NOTIMPL; }
    com::HResult GetFromPort(std::int32_t*) override { return com::E_NOTIMPL; }
    com::HResult PutFromPort(std::int32_t) override { return com::E_NOTIMPL; }
    com::HResult GetToPort(std::int32_t*) override { return com::E_NOTIMPL; }
    com::HResult PutToPort(std::int32_t) override { return com::E_NOTIMPL; }
    // The points depend on a view, but GetNumberOfPoints takes none. An override should return a
    // collection of the same length as that count, as a caller may loop by one over the other.
    com::HResult GetPoints(ICvView*, ICvPoints**) override { return com::E_NOTIMPL; }
    com::HResult GetNumberOfPoints(std::int32_t*) override { return com::E_NOTIMPL; }
    com::HResult GetFromPoint(ICvView*, ICvPoint**) override { return com::E_NOTIMPL; }
    com::HResult GetToPoint(ICvView*, ICvPoint**) override { return com::E_NOTIMPL; }
    // No list of points exists, so the count does not grow. An override has to define what the
    // integer means for it and treat AddPoint, RemovePoint and MovePoint alike.
    com::HResult AddPoint(std::int32_t, ICvPoint*) override { return com::E_NOTIMPL; }
    com::HResult RemovePoint(std::int32_t) override { return com::E_NOTIMPL; }
    com::HResult RemoveAllPoints() override { return com::E_NOTIMPL; }
    com::HResult GetEffect(std::int32_t, com::Variant*) override { return com::E_NOTIMPL; }
    com::HResult SetEffect(std::int32_t, const com::Variant&) override { return com::E_NOTIMPL; }
    com::HResult RemoveEffect(std::int32_t) override { return com::E_NOTIMPL; }
    com::HResult IsEffectSet(std::int32_t, VariantBool*) override { return com::E_NOTIMPL; }
    // The initial state of a link is a whole collection of points, where a node has one point and
    // a rotation.
    com::HResult GetInitialPoints(ICvPoints**) override { return com::E_NOTIMPL; }
    com::HResult PutRefInitialPoints(ICvPoints*) override { return com::E_NOTIMPL; }
    // Takes no arguments, unlike the members of this name on the document, node and drawing stubs,
    // which take two integers.
    com::HResult RestoreInitialPosition() override { return com::E_NOTIMPL; }
    com::HResult GetPatternModels(ICvPatternModels**) override { return com::E_NOTIMPL; }
    com::HResult AddPatternModel(ICvPatternModel*) override { return com::E_NOTIMPL; }
    com::HResult RemovePatternModel(ICvPatternModel*) override { return com::E_NOTIMPL; }
    com::HResult GetCurrentEffect(std::int32_t, com::Variant*) override { return com::E_NOTIMPL; }
    // The segment is a plain integer, left unwritten on failure. A caller that started it at 0 and
    // ignores the result would go on with 0 as if it were the answer.
    com::HResult GetNumSegmentAtPoint(ICvView*, ICvPoint*, std::int32_t*) override {
        return com::E_NOTIMPL;
    }
    com::HResult GetNodesOnLink(ICvNodes**) override { return com::E_NOTIMPL; }
    // Sub-links come back in an ICvLinks collection, the type also used for ordinary links. An
    // override therefore has to fill it with objects that can be used as ICvLink.
    com::HResult GetSubLinks(ICvLinks**) override { return com::E_NOTIMPL; }
    com::HResult MovePoint(std::int32_t, double, double, std::int32_t) override {
        return com::E_NOTIMPL;
    }
};

// Has the members of StubNode except GetIncidentLinks, with a shorter Move. The two are unrelated
// types, so code that handles both needs a test object for each.
struct StubDrawing : ICvDrawing {
    using Base = ICvDrawing;
    com::HResult GetType(ICvGraphicType**) override { return com::E_NOTIMPL; }
    com::HResult GetName(std::u16string*) override { return com::E_NOTIMPL; }
    com::HResult GetDocument(ICvDocument**) override { return com::E_NOTIMPL; }
    com::HResult GetGraphicClass(std::int32_t*) override { return com::E_NOTIMPL; }
    // One integer follows the coordinates, not two as on a node. An override pasted from a node
    // stub with its override keyword fails to compile, which is the wanted signal.
    com::HResult Move(double, double, std::int32_t) override { return com::E_NOTIMPL; }
    com::HResult GetX(double*) override { return com::E_NOTIMPL; }
    com::HResult GetY(double*) override { return com::E_NOTIMPL; }
    com::HResult GetEffect(std::int32_t, com::Variant*) override { return com::E_NOTIMPL; }
    com::HResult SetEffect(std::int32_t, const com::Variant&) override { return com::E_NOTIMPL; }
    com::HResult RemoveEffect(std::int32_t) override { return com::E_NOTIMPL; }
    com::HResult IsEffectSet(std::int32_t, VariantBool*) override { return com::E_NOTIMPL; }
    com::HResult SetSubSymbolEffect(std::u16string_view, std::int32_t,
                                    const com::Variant&) override {
        return com::E_NOTIMPL;
    }
    com::HResult RemoveSubSymbolEffect(std::u16string_view, std::int32_t) override {
        return com::E_NOTIMPL;
    }
    com::HResult GetPortPosition(ICvView*, std::int32_t, std::int32_t, ICvPoint**,
                                 VariantBool*) override {
        return com::E_NOTIMPL;
    }
    com::HResult GetInitialPosition(ICvPoint**) override { return com::E_NOTIMPL; }
    com::HResult PutRefInitialPosition(ICvPoint*) override { return com::E_NOTIMPL; }
    com::HResult GetInitialRotation(double*) override { return com::E_NOTIMPL; }
    com::HResult PutInitialRotation(double) override { return com::E_NOTIMPL; }
    // Needs its own override even if GetInitialPosition already answers, as the stub does not read
    // one member from another.
    com::HResult RestoreInitialPosition(std::int32_t, std::int32_t) override {
        return com::E_NOTIMPL;
    }
    com::HResult GetGraphicMaster(ICvGraphic**) override { return com::E_NOTIMPL; }
    // Links a drawing to a master given as an ICvGraphic, so the master may be another kind of
    // graphic. The raw pointer has to be counted by an override that keeps it.
    com::HResult PutRefGraphicMaster(ICvGraphic*) override { return com::E_NOTIMPL; }
    com::HResult GetGraphicSlaves(ICvGraphics**) override { return com::E_NOTIMPL; }
    com::HResult AddGraphicSlave(ICvGraphic*) override { return com::E_NOTIMPL; }
    com::HResult RemoveGraphicSlave(ICvGraphic*) override { return com::E_NOTIMPL; }
    com::HResult GetCurrentEffect(std::int32_t, com::Variant*) override { return com::E_NOTIMPL; }
};

// Ties one graphic type to one document type, the pair that the builder's CreateAssociation takes.
// Both sides are set by Put members although they are objects, so an override that stores them has
// to hold its own references.
struct StubAssociation : ICvAssociation {
    using Base = ICvAssociation;
    // This is a call on the model entry, not the C++ delete. The object itself lives as long as
    // its references do, so a test can still inspect it after the call.
    com::HResult Delete() override { return com::E_NOTIMPL; }
    com::HResult GetGraphicType(ICvGraphicType**) override { return com::E_NOTIMPL; }
    com::HResult PutGraphicType(ICvGraphicType*) override { return com::E_NOTIMPL; }
    com::HResult GetDocumentType(ICvDocumentType**) override { return com::E_NOTIMPL; }
    com::HResult PutDocumentType(ICvDocumentType*) override { return com::E_NOTIMPL; }
};

} // namespace vesk::cvo::testing
