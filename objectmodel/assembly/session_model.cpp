/*
 * Holds the single model of the session and carries it between the model file, the session's
 * settings and the event table. Reading binds behaviours while the file is parsed, then copies the
 * model's parameters into the session; writing copies the session's values back into the model
 * before the file is made. Releasing and reading change the content of the same object, which
 * every function here reaches through SessionModel. Renaming a data source edits the types in
 * place.
 */
#include "assembly/session_model.h"

#include "objectmodel/schema/model_file.h"
#include "objectmodel/schema/property_bindings.h"
#include "objectmodel/schema/user_sets.h"
#include "platform/text/path.h"
#include "platform/text/utf.h"
#include "session/session_backup.h"
#include "session/unicode_file.h"
#include "vesk/vesk.h"

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <system_error>
#include <vector>

namespace vesk::objectmodel {
namespace {

namespace fs = std::filesystem;

// These two names are also the fallbacks in open_documents.cpp for empty session paths. They must
// stay equal there and here, or documents would use other folders than the ones a saved model
// names.
constexpr std::u16string_view kDefaultGraphicFolder = u"GraphicFolder";
constexpr std::u16string_view kDefaultGraphicBackup = u"GraphicBackup";
// Only this exact text turns log recording on; any other value, an empty one included, turns it
// off.
constexpr std::u16string_view kRecordEnabled = u"cvEnabled";

// Binds a behaviour as soon as its block is read; "OnInitApplication" runs at once, before the
// blocks after it are read. One that cannot be bound fails the open.
bool BindBehavior(EventTable& events, const schema::Behavior& b) {
    if (!events.BindCommandByName(b.event, b.metaType, b.typeName, b.commandClass, b.parameters,
                                  0)) {
        // Leaves no command under this key after the failed binding; the false then makes the
        // reading of the model fail.
        events.ClearCommand(b.event, b.metaType, b.typeName);
        return false;
    }
    if (b.event == u"OnInitApplication") events.Fire(b.event, b.metaType, b.typeName, u"");
    return true;
}

// A folder named by the model, from the folder of the model file unless absolute.
void CreateFolder(const fs::path& beside, std::u16string_view name) {
    // With the model file in "plans", the name "GraphicFolder" gives "plans/GraphicFolder";
    // missing parent folders are created too.
    const fs::path folder(text::ToOsPath(name));
    std::error_code ignored; // an existing folder is no error
    fs::create_directories(folder.is_absolute() ? folder : beside / folder, ignored);
}

// The query and point-list attributes of the type whose source matches take to as their
// source; a source name holds no "#" or ":", so it is the text before the first "::".
template <typename Matches>
int RenameSourceOfQueries(schema::ObjectType& type, const Matches& matches,
                          std::u16string_view to) {
    // Goes through the type's own attributes only; inherited ones are changed when the loop in
    // RenameDataSourceInTypes reaches the type that owns them.
    int renamed = 0;
    for (const auto& [name, own] : type.OwnAttributes()) {
        if (own->Kind() != schema::AttributeKind::Query &&
            own->Kind() != schema::AttributeKind::ListPoints)
            continue;
        const auto* query = dynamic_cast<const schema::TextAttribute*>(own);
        if (query == nullptr) continue;
        const std::u16string& text = query->Text();
        const std::size_t colons = text.find(u"::");
        // Without any "#" the search gives npos, the largest value, so the comparison is false and
        // the text passes. A "#" before the first "::" means that the text does not begin with a
        // source name.
        if (colons == std::u16string::npos || text.find(u'#') < colons ||
            !matches(std::u16string_view(text).substr(0, colons)))
            continue;
        // The tail keeps its "::": renaming "SRC" to "DB2" cuts "SRC::select a" at 3 and gives
        // "DB2::select a". The new text is a separate string, since the old one belongs to the
        // attribute about to be initialized again.
        const std::u16string definition = std::u16string(to) + text.substr(colons);
        type.FindAttribute(name, false)->Initialize(definition, type, nullptr);
        ++renamed;
    }
    return renamed;
}

} // namespace

schema::Model& SessionModel() {
    // Never destroyed: the session, itself a static, releases the model when it goes at exit.
    static schema::Model* model = new schema::Model;
    return *model;
}

void ReadSessionModel(Session& session, std::u16string_view path, FileReadState& state) {
    { UnicodeFile opened(path, UnicodeFile::Mode::Read); } // a missing file throws
    schema::Model& model = SessionModel();
    std::vector<schema::ModelFileMessage> messages;
    EventTable& events = session.Events();
    if (!schema::ReadModelFile(
            text::ToOsPath(path), model, messages,
            [&](const schema::Behavior& b) { return BindBehavior(events, b); })) {
        // Each message is reported with its own line, which ReportFileError gets through the
        // state. The error flag is set after the loop, so the read fails even when there is no
        // message, and the session's settings below stay untouched.
        for (const schema::ModelFileMessage& message : messages) {
            state.lineNumber = message.line;
            ReportFileError(state, message.text);
        }
        state.error = true;
        return;
    }
    const schema::ModelParameters& parameters = model.Parameters();
    session.SetModelFileVersion(model.Version());
    session.SetFolderPath(parameters.graphicFolder);
    session.SetBackupPath(parameters.graphicBackup);
    session.SetExecutionMode(parameters.executeMode);
    FSetVeskDefault(FLogRecording, parameters.graphicRecord == kRecordEnabled ? 1 : 0, 0);
    // Reading is over, so the state no longer points at a line of the file.
    state.lineNumber = 0;
    // The engine is open by now: property entries are checked against its groups.
    schema::BindPropertiesToEngine(model);
    schema::RegisterModelUserSets(model);
}

void WriteSessionModel(Session& session, std::u16string_view path, FileReadState& state) {
    schema::Model& model = SessionModel();
    // The defaults are stored in the session itself, not just in the file, so that the session,
    // the model and the file name the same folders after saving.
    if (session.GetFolderPath().empty()) session.SetFolderPath(kDefaultGraphicFolder);
    if (session.GetBackupPath().empty()) session.SetBackupPath(kDefaultGraphicBackup);
    // The session's values win over those the model was read with. The log recording setting is
    // not among them and is written as the model holds it.
    schema::ModelParameters& parameters = model.Parameters();
    parameters.graphicFolder = session.GetFolderPath();
    parameters.graphicBackup = session.GetBackupPath();
    parameters.executeMode = session.GetExecutionMode();
    const fs::path file(text::ToOsPath(path));
    CreateFolder(file.parent_path(), parameters.graphicFolder);
    CreateFolder(file.parent_path(), parameters.graphicBackup);
    if (!schema::WriteModelFile(file, model)) {
        ShowFileError(std::u16string(path) + u": " + text::FromUtf8(std::strerror(errno)));
        state.error = true;
    }
}

// Assigning keeps references to SessionModel() valid, but not what pointed into the old content.
// Open documents refer to their types, so they have to be released before this runs.
void ReleaseSessionModel() {
    SessionModel() = schema::Model();
}

// Any meta type other than the graphic one is looked up among the document types. An unknown type
// and a type without a parent give the same empty answer.
std::optional<std::u16string> ParentTypeName(int metaType, std::u16string_view typeName) {
    const schema::Model& model = SessionModel();
    const schema::ObjectType* type = metaType == kMetaTypeGraphic
                                         ? model.FindGraphicType(typeName)
                                         : model.FindDocumentType(typeName);
    if (type == nullptr || type->Parent() == nullptr) return std::nullopt;
    return type->Parent()->Name();
}

int RenameDataSourceInTypes(const DataSourceEntry& entry, std::u16string_view from,
                            std::u16string_view to) {
    // Both names are accepted because the entry may be known under either one during a rename. An
    // empty source never matches, so a type that names no source of its own is not given one.
    const auto readsFromEntry = [&](std::u16string_view source) {
        return !source.empty() && (source == from || source == entry.name);
    };
    schema::Model& model = SessionModel();
    std::vector<schema::ObjectType*> types;
    for (schema::ObjectType* type : model.DocumentTypes())
        types.push_back(type);
    for (schema::GraphicType* type : model.GraphicTypes())
        types.push_back(type);
    // Counts changes, not types: a type with its own source and two matching queries adds 3.
    int renamed = 0;
    for (schema::ObjectType* type : types) {
        if (readsFromEntry(type->OwnDataSourceName())) {
            type->SetDataSourceName(std::u16string(to));
            ++renamed;
        }
        renamed += RenameSourceOfQueries(*type, readsFromEntry, to);
    }
    return renamed;
}

} // namespace vesk::objectmodel
