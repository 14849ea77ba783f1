// The layers joined, for tests through the workspace: a session folder with a
// SQLite source of stations and pipes, the document "North" opened through the
// workspace on the headless host, and a behaviour that records its clicks.
#pragma once

#include "assembly/open_documents.h"
#include "layers_fixture.h"
#include "platform/data/connection.h"
#include "vesk/vesk.h"
#include "vesk/vesk_host.h"
#include "views/view_windows.h"

#include <algorithm>
#include <string>
#include <vector>

namespace vesk::objectmodel {

using testing::RecordingSink;

// What a getter hands out through its out-parameter, owned.
template <typename T, typename F> com::Ptr<T> Got(F get) {
    T* out = nullptr;
    get(&out);
    return com::Ptr<T>::Adopt(out);
}

inline std::vector<std::u16string>& Clicks() {
    static std::vector<std::u16string> clicks;
    return clicks;
}

// A behaviour: records the object it ran on.
class ClickRecorder : public Command {
  public:
    void ExecuteEvent(int metaType, std::u16string_view type, std::u16string_view object,
                      std::u16string_view event) override {
        Clicks().push_back(std::u16string(event) + u" " + std::u16string(1, u'0' + metaType) +
                           u"/" + std::u16string(type) + u"/" + std::u16string(object));
    }
};

// Two stations placed by their rows and a pipe between them, for the document "North".
inline constexpr const char* kModel =
    "VERSION = 220\n"
    "DOCUMENT_TYPE\n{\n Network\n CVGDocument\n NULL\n NULL\n NULL\n}\n"
    "GRAPHIC_TYPE\n{\n Station\n CVGNode\n NULL\n"
    " Net::SELECT id, x, y FROM stations WHERE network = ?#CVG_DocumentName\n id\n"
    " ATTRIBUTE\n {\n  CVGAttributeField#CVG_InitialXPosition#x\n"
    "  CVGAttributeField#CVG_InitialYPosition#y\n }\n}\n"
    "GRAPHIC_TYPE\n{\n Pipe\n CVGLink\n NULL\n"
    " Net::SELECT id, a, b FROM pipes WHERE network = ?#CVG_DocumentName\n id\n"
    " ATTRIBUTE\n {\n  CVGAttributeField#CVG_OriginNode#a\n"
    "  CVGAttributeField#CVG_ExtremityNode#b\n }\n}\n"
    "ASSOCIATION\n{\n Network\n Station\n}\n"
    "ASSOCIATION\n{\n Network\n Pipe\n}\n"
    "PARAMETER\n{\n GRAPHIC_FOLDER = graphic\n GRAPHIC_BACKUP = backup\n"
    " GRAPHIC_RECORD = cvDisabled\n EXECUTE_MODE = cvNormal\n}\nEND\n";

class ObjectLayersTest : public testing::LayersTest {
  protected:
    ObjectLayersTest() { Clicks().clear(); }

    void WriteSession(const std::string& model = kModel) {
        WriteSessionFiles(model);
        data::Options options;
        options.create = true;
        auto db = data::Connection::Open("sqlite:" + (dir_ / "net.db").string(), options);
        db->Execute("CREATE TABLE stations (network TEXT, id TEXT, x REAL, y REAL)");
        db->Execute("CREATE TABLE pipes (network TEXT, id TEXT, a TEXT, b TEXT)");
        db->Execute("INSERT INTO stations VALUES ('North', 'S1', 100, 100), "
                    "('North', 'S2', 300, 200), ('North', 'S4', 450, 350), ('South', 'S3', 0, 0)");
        db->Execute("INSERT INTO pipes VALUES ('North', 'P1', 'S1', 'S2')");
    }

    // Opens the session and the document "North" through the workspace.
    void OpenNorth(const std::string& model = kModel) {
        WriteSession(model);
        OpenWrittenNorth();
    }
    void OpenWrittenNorth() {
        workspace_->Initialize(Name("net.ini"));
        workspace_->OpenSession(0, 0);
        ASSERT_TRUE(Session::GetInstance().IsOpen());
        RegisterCommandClass<ClickRecorder>(Session::GetInstance().Classes(), u"ClickRecorder");
        com::Ptr<cvo::ICvDocumentType> type;
        workspace_->GetDocumentType(u"Network", type.Put());
        ASSERT_TRUE(type);
        workspace_->OpenDocument(type.Get(), u"North", -1, documentObject_.Put());
        document_ = FindOpenDocument(u"Network", u"North");
        ASSERT_NE(document_, nullptr);
        window_ = FindViewWindow(kView);
        ASSERT_NE(window_, nullptr);
    }

    // A press and release at a world point of the document's view.
    void Click(double x, double y, int button = F_HOST_BUTTON_LEFT) {
        int px = 0;
        int py = 0;
        FConvertPointToPixel(document_->FirstSpace(), x, y, &px, &py);
        FHostMouseButton(window_->GetHwnd(), button, 1, px, py);
        FHostMouseButton(window_->GetHwnd(), button, 0, px, py);
        Pump();
    }
    static void Pump() {
        while (FHostPump() > 0) {
        }
    }
    bool Saw(const std::string& event) const {
        const auto names = sink_->Names();
        return std::find(names.begin(), names.end(), event) != names.end();
    }

    static constexpr std::u16string_view kView = u"Network::#::North";
    documents::Document* document_ = nullptr;
    com::Ptr<cvo::ICvDocument> documentObject_;
    ViewWindow* window_ = nullptr;
};

} // namespace vesk::objectmodel
