/*
 * Answers the map commands for the application through a raw pointer that becomes null on Detach.
 * Each method that needs the application tests that pointer first, so a command still holding this
 * object gets an error, nullopt, false or null instead of reaching a dead application.
 * Subscriptions to the document's closing do not use the pointer: they are weak references that
 * live as long as the subscribers' tokens.
 */
#include "host_side.h"

#include "platform/com/error_info.h"
#include "platform/data/connection_text.h"
#include "platform/gis/ogr.h"
#include "platform/text/utf.h"
#include "spatial/maphost/application.h"

#include <algorithm>

namespace vesk::maphost {
namespace {

// A database has no file: the name its session takes is the database's, in the working folder,
// never the connection text (which may hold a secret, and is no file name).
std::filesystem::path DatabaseFileName(const std::string& connection) {
    // The caller has checked for the "PG:" prefix; substr(3) drops it.
    const std::optional<std::string> libpq =
        gis::ogr::LibpqText(std::string_view(connection).substr(3));
    const auto parts = libpq ? data::ParseConnectionText(*libpq) : std::nullopt;
    // Text that cannot be parsed, or that names no database, falls back to a fixed name, so the
    // file name is never empty.
    std::string name = parts && !parts->database.empty() ? parts->database : "postgis";
    // Separators and control characters become underscores, so "a/b" gives "a_b" and stays one
    // path component. The cast matters where char is signed: UTF-8 bytes from 0x80 up would be
    // negative there and be replaced too.
    std::replace_if(
        name.begin(), name.end(),
        [](char c) { return c == '/' || c == '\\' || static_cast<unsigned char>(c) < 0x20; }, '_');
    // These two names would mean the working folder or its parent rather than a file in it.
    if (name == "." || name == "..") name = "postgis";
    // With an error code current_path does not throw; on failure it gives an empty path and the
    // name alone is returned.
    std::error_code ec;
    return std::filesystem::current_path(ec) / name;
}

} // namespace

void HostSide::DocumentClosed() {
    // A subscriber may drop its own or another's token while it is told.
    const std::vector<std::weak_ptr<std::function<void()>>> now = std::move(closed_);
    // The list is emptied before the calls, so each subscription is told once at most, and one
    // made during a call waits for the next close. The lock below keeps a function alive while it
    // runs, even if it drops its own token.
    closed_.clear();
    for (const auto& listener : now)
        if (const auto call = listener.lock()) (*call)();
}

spatial::HostDocument* HostSide::Document() {
    return app_ != nullptr ? this : nullptr;
}

com::HResult HostSide::DocumentFileName(std::u16string* out) {
    // Cleared first, so the caller finds an empty text on failure.
    out->clear();
    if (app_ == nullptr || app_->File().empty())
        return com::ReportError(u"Map host", u"No map document is open", com::E_FAIL);
    const std::filesystem::path& file = app_->File();
    *out = file.native().starts_with("PG:") ? DatabaseFileName(file.native()).u16string()
                                            : file.u16string();
    return com::S_OK;
}

com::HResult HostSide::SetStatusMessage(int pane, std::u16string_view text) {
    if (app_ == nullptr || pane != 0)
        return com::ReportError(u"Map host", u"No such status pane", com::E_INVALIDARG);
    app_->SetStatus(std::u16string(text));
    return com::S_OK;
}

com::HResult HostSide::SetTileSetting(bool on) {
    if (app_ == nullptr) return com::ReportError(u"Map host", u"The map host is gone", com::E_FAIL);
    app_->tileSetting_ = on;
    return com::S_OK;
}

std::optional<std::size_t> HostSide::FocusMapSelectionCount() {
    if (app_ == nullptr) return std::nullopt;
    return app_->FocusMap().SelectionCount();
}

bool HostSide::ExecuteCommand(const spatial::Uid& uid) {
    return app_ != nullptr && app_->Gis().Document().Commands().Execute(text::ToUtf8(uid.value));
}

std::shared_ptr<void> HostSide::SubscribeClosed(std::function<void()> closed) {
    // The caller's token is the only owner of the function, since the list holds it weakly.
    // Dropping the token is how to unsubscribe; a caller that ignores the result is never told.
    auto token = std::make_shared<std::function<void()>>(std::move(closed));
    closed_.push_back(token);
    return token;
}

} // namespace vesk::maphost
