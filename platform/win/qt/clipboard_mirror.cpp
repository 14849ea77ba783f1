/*
 * Copies the window layer's clipboard to the desktop's in one pass: text, then the metafile under
 * two type names with a rendered PNG beside it. The formats gather in one QMimeData, which is
 * handed over once the source is closed.
 */
#include "clipboard_mirror.h"

#include <QBuffer>
#include <QClipboard>
#include <QGuiApplication>
#include <QMimeData>

#include "emf_picture.h"
#include "platform/win/clipboard.h"

namespace vesk::win::qt {
namespace {

// The constructor copies, so the bytes outlive the clipboard's own data.
QByteArray Bytes(const std::vector<std::byte>& data) {
    return QByteArray(reinterpret_cast<const char*>(data.data()),
                      static_cast<qsizetype>(data.size()));
}

} // namespace

void MirrorClipboard() {
    QClipboard* board = QGuiApplication::clipboard();
    if (board == nullptr || !OpenClipboard(0)) return;
    auto mime = std::make_unique<QMimeData>();
    bool any = false;
    if (IsClipboardFormatAvailable(CF_UNICODETEXT)) {
        mime->setText(QString::fromStdU16String(GetClipboardText()));
        any = true;
    }
    if (const std::vector<std::byte>* emf = GetClipboardData(CF_ENHMETAFILE)) {
        const QByteArray bytes = Bytes(*emf);
        mime->setData(QStringLiteral("image/emf"), bytes);
        mime->setData(QStringLiteral("image/x-emf"), bytes);
        // The same picture for programs that take no metafile.
        const QImage picture = RenderEmf(bytes);
        if (!picture.isNull()) {
            QByteArray png;
            QBuffer out(&png);
            out.open(QIODevice::WriteOnly);
            picture.save(&out, "PNG");
            mime->setData(QStringLiteral("image/png"), png);
        }
        any = true;
    }
    CloseClipboard();
    // The clipboard takes ownership, hence the release; with nothing to offer, its present
    // contents stay.
    if (any) board->setMimeData(mime.release());
}

} // namespace vesk::win::qt
