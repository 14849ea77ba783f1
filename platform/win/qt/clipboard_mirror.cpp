#include "clipboard_mirror.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QMimeData>

#include "platform/win/clipboard.h"

namespace vesk::win::qt {
namespace {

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
        any = true;
    }
    CloseClipboard();
    if (any) board->setMimeData(mime.release());
}

} // namespace vesk::win::qt
