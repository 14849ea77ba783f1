// The designer's application object: it owns the object-model workspace, the layout-algorithm
// object and the commands wrapper, answers the workspace's events, keeps the view windows and
// the trace log, and tells the pages whether the model was modified.
#pragma once

#include <functional>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <unordered_map>

#include "cvo/workspace.h"
#include "designer/shell/trace_log.h"
#include "designer/shell/view_window.h"
#include "platform/com/dispatch.h"

namespace vesk::designer::shell {

// What the pages and dialogs ask of the application.
class ObjApp {
  public:
    virtual ~ObjApp() = default;
    // The model was changed since it was last saved or the session closed.
    virtual bool Modified() const = 0;
    virtual void SetModified(bool modified) = 0;
    virtual bool IsVisible(std::u16string_view page, std::u16string_view row) = 0;
    virtual bool IsEditable(std::u16string_view page, std::u16string_view row) = 0;
};

// What the application object asks of the main window.
class ApplicationHost {
  public:
    virtual ~ApplicationHost() = default;
    virtual void UpdateRecent(std::u16string_view sessionFile) = 0;
    virtual void RefreshCommandStates() = 0;
    virtual void ShowStatus(std::u16string_view text) = 0;
    // Shows a new view window; its host window, or 0 when none could be made.
    virtual win::Hwnd CreateViewWindow(const std::shared_ptr<ViewWindow>& window) = 0;
    // Closes a view window whose view the object model closed.
    virtual void UnloadViewWindow(ViewWindow& window) = 0;
    virtual void UnloadModelTree() = 0;
};

// How the application object makes what it owns.
struct ApplicationParts {
    std::function<com::Ptr<cvo::ICvWorkspace>()> workspace;
    std::function<com::Ptr<com::IDispatch>()> algo;
    std::function<com::Ptr<com::IDispatch>()> wrapper;
    // From the class registry: "CVO.CvWorkspace", "CvToolsComp.CvAlgo",
    // "CvToolsComp.CvCommandsWrapper".
    static ApplicationParts FromRegistry();
};

inline constexpr std::u16string_view kWrapperSetName = u"CvToolsComp.CvCommandsWrapper";
inline constexpr std::int32_t kLogRecordingEffect = 1074;

class Application final : public ObjApp {
  public:
    // Makes the workspace (events bound) and the algorithm object with its parameters; throws
    // std::runtime_error when the workspace cannot be made.
    Application(ApplicationHost& host, ApplicationParts parts);
    // Closes an open session, ends the workspace and writes "Class Terminate" to the log.
    ~Application() override;
    Application(const Application&) = delete;
    Application& operator=(const Application&) = delete;

    cvo::ICvWorkspace* Workspace() const { return workspace_.Get(); }
    com::IDispatch* Algo() const { return algo_.Get(); }
    // The one commands wrapper of the workspace, made and registered on first use, its caches
    // emptied by giving it the workspace and the algorithm object again. Null without one.
    com::Ptr<com::IDispatch> PrepareWrapper();
    com::Ptr<com::IDispatch> Wrapper() const { return wrapper_; }

    // Before the designer closes the session, a modified workspace asks whether to save it.
    // False keeps the session open with its changes: the question was closed without an
    // answer, or the save failed (said in a box). No, or a save that happened, lets it close.
    bool MayCloseSession();
    // Session calls that may close a session: the data sources go once the close is over.
    com::HResult CloseSession();
    com::HResult OpenSession(cvo::VariantBool restore, cvo::VariantBool selectIfNotSet);
    // After any other call into the workspace that may have closed the session or views: the
    // data sources of a closed session go, and so do the windows of views no longer open (the
    // object model does not always name the view it closes).
    void AfterWorkspaceCall();
    com::HResult Terminate();

    std::size_t ViewWindowCount() const { return views_.size(); }
    std::shared_ptr<ViewWindow> FindViewWindow(std::u16string_view viewName) const;
    void ForgetViewWindow(const ViewWindow& window);

    const std::u16string& TraceLogFile() const { return logFile_; }
    bool TraceOn() const { return traceOn_; }

    bool Modified() const override { return modified_; }
    void SetModified(bool modified) override { modified_ = modified; }
    bool IsVisible(std::u16string_view, std::u16string_view) override { return true; }
    bool IsEditable(std::u16string_view, std::u16string_view) override { return true; }

    // A workspace event by its number; failures return to the object model.
    com::HResult OnEvent(std::int32_t dispId, std::span<const com::Variant> args,
                         com::Variant* result);

  private:
    class Sink;

    com::HResult GetViewHandle(std::u16string_view title, std::u16string_view name,
                               com::Variant* result);
    com::HResult IsViewDestroyedByCorvane(const com::Variant& view, bool fromApi,
                                          com::Variant* result);
    com::HResult OnCloseSession();
    com::HResult OnOpenSession();
    com::HResult OnOpenDocument(const com::Variant& document);
    com::HResult OnStatusChange(std::u16string_view status);
    com::HResult OnTrace(int level, std::u16string_view message);
    void Log(std::u16string_view line);
    void SweepViewWindows();

    ApplicationHost& host_;
    ApplicationParts parts_;
    com::Ptr<cvo::ICvWorkspace> workspace_;
    com::Ptr<com::IDispatch> algo_;
    com::Ptr<com::IDispatch> wrapper_;
    com::Ptr<Sink> sink_;
    std::uint32_t cookie_ = 0;
    // By view name, ignoring letter case.
    std::unordered_map<std::u16string, std::shared_ptr<ViewWindow>> views_;
    bool modified_ = false;
    bool dropDataSources_ = false;
    std::u16string logFile_;
    bool traceOn_ = false;
    TraceFilter traceFilter_;
};

} // namespace vesk::designer::shell
