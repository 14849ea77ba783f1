/*
 * Writes a document's net and picture to disk, reads the net back and deletes the files, keeping
 * the previous save as a backup. Archive and backup share one base name and differ only in folder,
 * so a save can pass files on by renaming them. Whether either set exists is judged by its .RES
 * file alone. Library failures are read from the shared FErrorCode, which is zeroed before each
 * call sequence that checks it. Labels are not part of LoadArchive; LoadArchiveLabels fetches them
 * afterwards.
 */
#include "documents/archive.h"

#include "documents/document.h"
#include "documents/document_texts.h"
#include "platform/text/utf.h"
#include "session/trace.h"
#include "vesk/vesk.h"

#include <system_error>

namespace vesk::documents {
namespace {

namespace fs = std::filesystem;

// Appends instead of using replace_extension, which would cut a document name at its last dot:
// NET_a.b gives NET_a.b.RES, not NET_a.RES.
fs::path WithExtension(const fs::path& base, std::u16string_view extension) {
    fs::path file = base;
    file += text::ToUtf8(extension);
    return file;
}

std::u16string Wide(const fs::path& path) {
    return text::FromUtf8(path.string());
}

void TraceFailure(std::u16string_view failure, std::u16string_view detail) {
    objectmodel::Trace(objectmodel::kTraceCallFailure,
                       std::u16string(failure) + u" : " + std::u16string(detail));
}

// Removes the four files of the base; false at the first that exists and cannot go.
bool RemoveSet(const fs::path& base, std::error_code& error) {
    for (std::u16string_view extension : kArchiveExtensions) {
        const fs::path file = WithExtension(base, extension);
        // remove also returns false for a file that is not there, but then leaves error clear, so
        // gaps in the set are skipped.
        if (!fs::remove(file, error) && error) return false;
    }
    return true;
}

// The net's files and the picture, written under base.
bool WriteSet(const Document& document, const fs::path& base) {
    const std::u16string name = Wide(base);
    // Zeroed first, or a code left by an earlier call would make this save look failed.
    FErrorCode = 0;
    FSaveNet(document.Net(), name.c_str(), FSpace, document.FirstSpace(), FKeyType, F_NAME,
             FTopology, FDependency, FDrawings, FLabels, 0);
    if (FErrorCode != 0) return false;
    const std::u16string picture = Wide(WithExtension(base, u".CVV"));
    // A document without a view still saves: it has no picture, and the check below leaves .CVV
    // out.
    if (document.FirstSpace() != nullptr) {
        FCreateCvvFile(document.FirstSpace(), picture.c_str());
        if (FErrorCode != 0) return false;
    }
    for (std::u16string_view extension : {u".RES", u".DEP", u".VAR"})
        if (!fs::exists(WithExtension(base, extension))) return false;
    return true;
}

} // namespace

std::optional<fs::path> ArchivePath(const Document& document) {
    return ArchiveBase(document.Folders().graphic, document.Type().Name(), document.Name());
}

std::optional<fs::path> BackupPath(const Document& document) {
    return ArchiveBase(document.Folders().backup, document.Type().Name(), document.Name());
}

bool ArchiveFileExists(const std::optional<fs::path>& base) {
    if (!base) return false;
    std::error_code error;
    const fs::file_status status = fs::status(WithExtension(*base, u".RES"), error);
    // Tested before error, because status may set error for a missing file too.
    if (status.type() == fs::file_type::not_found) return false;
    // A file we cannot look at may still be there.
    return !(error && error != std::errc::permission_denied);
}

bool ArchiveExists(const Document& document) {
    return ArchiveFileExists(ArchivePath(document));
}

bool BackupExists(const Document& document) {
    return ArchiveFileExists(BackupPath(document));
}

bool SaveArchive(const Document& document) {
    const std::optional<fs::path> archive = ArchivePath(document);
    const std::optional<fs::path> backup = BackupPath(document);
    const std::u16string failure =
        std::u16string(texts::kFailSaveDocument) + u" : " + document.DefaultTitle();
    if (!archive || document.Net() == nullptr) {
        objectmodel::Trace(objectmodel::kTraceError, failure);
        return false;
    }
    // The new set is written beside the archive first: a save that fails keeps the archive.
    fs::path aside = *archive;
    aside += ".saving";
    std::error_code error;
    // Leftovers under the temporary name must go first: an old .RES there would satisfy WriteSet's
    // existence check, and an old .CVV would be moved in with a net that has no picture.
    RemoveSet(aside, error);
    if (!WriteSet(document, aside)) {
        RemoveSet(aside, error);
        // The message may be null, and a string must not be built from a null pointer.
        const FChar* message = FGetErrorMessage(FErrorCode);
        TraceFailure(failure, message != nullptr ? std::u16string(message) : std::u16string());
        return false;
    }
    if (ArchiveFileExists(archive)) {
        // The old backup is cleared as a whole, so that its .CVV does not stay beside a newer set
        // that has none.
        if (backup && BackupExists(document)) RemoveSet(*backup, error);
        for (std::u16string_view extension : kArchiveExtensions) {
            if (!backup) break;
            const fs::path from = WithExtension(*archive, extension);
            if (!fs::exists(from, error)) continue;
            fs::rename(from, WithExtension(*backup, extension), error);
            if (error) break;
        }
    }
    for (std::u16string_view extension : kArchiveExtensions) {
        // The temporary set lies in the archive's own folder, so this only changes names:
        // NET_a.saving.RES becomes NET_a.RES. A missing .CVV is passed over.
        const fs::path from = WithExtension(aside, extension);
        if (!fs::exists(from, error)) continue;
        fs::rename(from, WithExtension(*archive, extension), error);
        if (error) {
            TraceFailure(failure, text::FromUtf8(error.message()));
            return false;
        }
    }
    return true;
}

bool LoadArchive(const Document& document, void* space) {
    const std::optional<fs::path> archive = ArchivePath(document);
    if (!archive) return false;
    const std::u16string name = Wide(*archive);
    const std::u16string failure = std::u16string(texts::kFailLoadDocument) + u" : " + name;
    FErrorCode = 0;
    void* net = FLoadNet(name.c_str(), FNet, document.Net(), FSpace, space, FDependency, FTopology,
                         FDrawings, 0);
    if (net == nullptr || FErrorCode != 0) {
        const FChar* message = FGetErrorMessage(FErrorCode);
        TraceFailure(failure, message != nullptr ? std::u16string(message) : std::u16string());
        return false;
    }
    // The document's own scalings are applied only while it is being restored, and only after the
    // load has succeeded.
    if (document.IsRestoring() && space != nullptr)
        FSetSpaceAttribute(space, FSymbolScaling, document.SymbolScaling(), FLabelScaling,
                           document.LabelScaling(), 0);
    return true;
}

void LoadArchiveLabels(const Document& document, void* space) {
    const std::optional<fs::path> archive = ArchivePath(document);
    if (!archive) return;
    const std::u16string name = Wide(*archive);
    FLoadNet(name.c_str(), FNet, document.Net(), FSpace, space, FLabels, 0);
}

void DeleteArchives(const Document& document) {
    std::error_code error;
    // BackupExists is true only when there is a path, so the dereference holds. A backup that
    // cannot be deleted is traced and the archive is still tried.
    if (BackupExists(document) && !RemoveSet(*BackupPath(document), error))
        TraceFailure(texts::kErrorDeletingBackup, text::FromUtf8(error.message()));
    if (ArchiveExists(document) && !RemoveSet(*ArchivePath(document), error))
        TraceFailure(texts::kErrorDeletingArchive, text::FromUtf8(error.message()));
}

} // namespace vesk::documents
