// The symbol browser and editor on Qt widgets, with their pictures drawn by the engine in host
// windows the engine adopts. Installs itself for its lifetime.
#pragma once

#include <QDialog>
#include <QTemporaryDir>
#include <QWidget>
#include <memory>

#include "designer/components/preview.h"
#include "designer/components/symbol_dialogs.h"

class QLabel;
class QListWidget;
class QPlainTextEdit;
class QPushButton;

namespace vesk::win {
class QtHost;
}

namespace vesk::designer::qt {

// A picture box whose picture the engine draws: a host window inside it, adopted by the engine.
class EngineBox final : public QWidget {
  public:
    EngineBox(win::QtHost& host, int width, int height, QWidget* parent = nullptr);
    // In the desktop host that is installed; an empty box when there is none.
    EngineBox(int width, int height, QWidget* parent = nullptr);
    ~EngineBox() override;
    // The engine window number, 0 when the engine could not adopt the window.
    int Window() const { return window_; }

  private:
    int window_ = 0;
};

class SymbolBrowserDialog final : public QDialog {
  public:
    SymbolBrowserDialog(win::QtHost& host, SymbolStore& store, SymbolBrowsing& browsing,
                        QWidget* parent = nullptr);
    QListWidget* List() const { return list_; }
    const Preview& Picture() const { return preview_; }

  private:
    SymbolBrowsing& browsing_;
    Preview preview_;
    QListWidget* list_;
};

class SymbolEditorWindow final : public QWidget {
  public:
    SymbolEditorWindow(win::QtHost& host, SymbolStore& store,
                       std::shared_ptr<SymbolEditing> editing);
    ~SymbolEditorWindow() override;
    QPlainTextEdit* TextEdit() const { return text_; }
    QPushButton* SaveButton() const { return save_; }
    QLabel* Status() const { return status_; }
    const EnginePicture& Picture() const { return picture_; }

  protected:
    void closeEvent(QCloseEvent* event) override;

  private:
    void ShowText();

    std::shared_ptr<SymbolEditing> editing_;
    EngineBox* box_;
    EnginePicture picture_;
    QTemporaryDir scratch_;
    QPlainTextEdit* text_;
    QPushButton* save_;
    QLabel* status_;
};

class QtSymbolDialogs final : public SymbolDialogs {
  public:
    QtSymbolDialogs(win::QtHost& host, SymbolStore& store);
    ~QtSymbolDialogs() override;
    QtSymbolDialogs(const QtSymbolDialogs&) = delete;
    QtSymbolDialogs& operator=(const QtSymbolDialogs&) = delete;

    bool Browse(SymbolBrowsing& browsing) override;
    bool Edit(std::shared_ptr<SymbolEditing> editing) override;

  private:
    win::QtHost& host_;
    SymbolStore& store_;
    SymbolDialogs* previous_;
};

} // namespace vesk::designer::qt
