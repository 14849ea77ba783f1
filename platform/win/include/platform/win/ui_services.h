// Every modal piece of UI goes through one installable interface: message
// boxes, file dialogs, the print dialog and the colour, font and folder
// pickers.
#pragma once

#include <array>
#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/win/types.h"

namespace vesk::win {

// Message-box button sets, icons, default buttons and modality.
inline constexpr std::uint32_t MB_OK = 0x0;
inline constexpr std::uint32_t MB_OKCANCEL = 0x1;
inline constexpr std::uint32_t MB_ABORTRETRYIGNORE = 0x2;
inline constexpr std::uint32_t MB_YESNOCANCEL = 0x3;
inline constexpr std::uint32_t MB_YESNO = 0x4;
inline constexpr std::uint32_t MB_RETRYCANCEL = 0x5;
inline constexpr std::uint32_t MB_CANCELTRYCONTINUE = 0x6;
inline constexpr std::uint32_t MB_TYPEMASK = 0xF;
inline constexpr std::uint32_t MB_ICONHAND = 0x10;
inline constexpr std::uint32_t MB_ICONERROR = 0x10;
inline constexpr std::uint32_t MB_ICONSTOP = 0x10;
inline constexpr std::uint32_t MB_ICONQUESTION = 0x20;
inline constexpr std::uint32_t MB_ICONEXCLAMATION = 0x30;
inline constexpr std::uint32_t MB_ICONWARNING = 0x30;
inline constexpr std::uint32_t MB_ICONASTERISK = 0x40;
inline constexpr std::uint32_t MB_ICONINFORMATION = 0x40;
inline constexpr std::uint32_t MB_ICONMASK = 0xF0;
inline constexpr std::uint32_t MB_DEFBUTTON1 = 0x000;
inline constexpr std::uint32_t MB_DEFBUTTON2 = 0x100;
inline constexpr std::uint32_t MB_DEFBUTTON3 = 0x200;
inline constexpr std::uint32_t MB_DEFBUTTON4 = 0x300;
inline constexpr std::uint32_t MB_DEFMASK = 0xF00;
inline constexpr std::uint32_t MB_APPLMODAL = 0x0000;
inline constexpr std::uint32_t MB_SYSTEMMODAL = 0x1000;
inline constexpr std::uint32_t MB_TASKMODAL = 0x2000;

// Answers.
inline constexpr int IDOK = 1;
inline constexpr int IDCANCEL = 2;
inline constexpr int IDABORT = 3;
inline constexpr int IDRETRY = 4;
inline constexpr int IDIGNORE = 5;
inline constexpr int IDYES = 6;
inline constexpr int IDNO = 7;
inline constexpr int IDTRYAGAIN = 10;
inline constexpr int IDCONTINUE = 11;

// File-dialog options.
inline constexpr std::uint32_t OFN_READONLY = 0x1;
inline constexpr std::uint32_t OFN_OVERWRITEPROMPT = 0x2;
inline constexpr std::uint32_t OFN_HIDEREADONLY = 0x4;
inline constexpr std::uint32_t OFN_NOCHANGEDIR = 0x8;
inline constexpr std::uint32_t OFN_PATHMUSTEXIST = 0x800;
inline constexpr std::uint32_t OFN_FILEMUSTEXIST = 0x1000;

// Print-dialog flags.
inline constexpr std::uint32_t PD_NOSELECTION = 0x4;
inline constexpr std::uint32_t PD_NOPAGENUMS = 0x8;
inline constexpr std::uint32_t PD_PRINTTOFILE = 0x20;
inline constexpr std::uint32_t PD_PRINTSETUP = 0x40;
inline constexpr std::uint32_t PD_RETURNDC = 0x100;
inline constexpr std::uint32_t PD_RETURNDEFAULT = 0x400;
inline constexpr std::uint32_t PD_USEDEVMODECOPIESANDCOLLATE = 0x40000;

// The buttons of a set, in order, and the one a box answers by default.
// Empty / 0 for an unknown set.
std::vector<int> ButtonsOf(std::uint32_t type);
int DefaultAnswer(std::uint32_t type);

struct MessageBoxRequest {
    Hwnd owner = 0;
    std::u16string text;
    std::u16string caption;
    std::uint32_t type = MB_OK;
};

struct FileDialogRequest {
    Hwnd owner = 0;
    std::u16string title;
    std::u16string filter; // "description|pattern|..." pairs
    int filterIndex = 1;
    std::u16string fileName; // initial name
    std::u16string initialDir;
    std::u16string defaultExt;
    std::uint32_t flags = 0; // OFN_*
};

struct FileDialogResult {
    std::u16string path;
    int filterIndex = 1;
};

// The one description of a printer: what the print dialog returns and what a
// printer device context is made from (platform/gdi's CreatePrinterDC).
struct PrinterSettings {
    std::u16string printerName = u"PDF";
    double paperWidthMm = 210;
    double paperHeightMm = 297;
    // Printable area inside the paper, in millimetres.
    double marginLeftMm = 5;
    double marginTopMm = 5;
    double printableWidthMm = 200;
    double printableHeightMm = 287;
    bool landscape = false;
    int copies = 1;
    bool printToFile = false;
    // Where the PDF goes; empty means the document name in the current folder.
    std::filesystem::path output;
};

struct PrintDialogRequest {
    Hwnd owner = 0;
    std::uint32_t flags = 0;  // PD_*
    PrinterSettings settings; // those kept from the last dialog
};

struct PrintDialogResult {
    std::uint32_t flags = 0; // PD_PRINTTOFILE read back
    PrinterSettings settings;
};

using ColorRef = std::uint32_t; // 0x00BBGGRR

struct ColorRequest {
    Hwnd owner = 0;
    ColorRef initial = 0;
    std::array<ColorRef, 16> custom{};
};

struct FontChoice {
    std::u16string faceName;
    int height = 0; // cell height in pixels, negative for character height
    int weight = 400;
    bool italic = false;
    bool underline = false;
    bool strikeOut = false;
    ColorRef color = 0;
};

struct FontRequest {
    Hwnd owner = 0;
    FontChoice initial;
};

struct FolderRequest {
    Hwnd owner = 0;
    std::u16string title;
    std::u16string root; // empty: the top of the file system
};

struct PopupMenuItem {
    std::u16string label;
    int id = 0;
    bool enabled = true;
    bool checked = false;
};

struct PopupMenuRequest {
    Hwnd owner = 0;
    Point screen; // the menu's upper-left corner
    std::vector<PopupMenuItem> items;
};

class UiServices {
  public:
    virtual ~UiServices() = default;
    // Returns the answer id (IDOK, IDYES, ...).
    virtual int MessageBox(const MessageBoxRequest& request) = 0;
    // nullopt means cancel.
    virtual std::optional<FileDialogResult> OpenFile(const FileDialogRequest& request) = 0;
    virtual std::optional<FileDialogResult> SaveFile(const FileDialogRequest& request) = 0;
    virtual std::optional<PrintDialogResult> PrintDialog(const PrintDialogRequest& request) = 0;
    virtual std::optional<ColorRef> ChooseColor(const ColorRequest& request) = 0;
    virtual std::optional<FontChoice> ChooseFont(const FontRequest& request) = 0;
    virtual std::optional<std::u16string> BrowseForFolder(const FolderRequest& request) = 0;
    // The id of the item picked; 0 when the menu is dismissed (and where no menu can show).
    virtual int TrackPopupMenu(const PopupMenuRequest& request) {
        (void)request;
        return 0;
    }
};

// Installs the services (nullptr restores the headless default) and returns
// the previous ones; the caller keeps ownership.
UiServices* SetUiServices(UiServices* services);
UiServices& GetUiServices();

// Win32-shaped entry points. A stale owner or an unknown button set fails
// with 0 and shows nothing.
int MessageBox(Hwnd owner, std::u16string_view text, std::u16string_view caption,
               std::uint32_t type);
std::optional<FileDialogResult> GetOpenFileName(const FileDialogRequest& request);
std::optional<FileDialogResult> GetSaveFileName(const FileDialogRequest& request);
std::optional<PrintDialogResult> PrintDlg(const PrintDialogRequest& request);
// Shows the menu until an item is picked or it is dismissed. A picked item is
// posted to the owner as WM_COMMAND with its id (the menu's notification 0)
// and answered; 0 when dismissed, for a stale owner, or for a disabled item.
int TrackPopupMenu(const PopupMenuRequest& request);

} // namespace vesk::win
