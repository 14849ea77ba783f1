// The symbol browser and the small symbol editor: their logic without widgets, and the one
// installable presenter that shows them (headless: nothing shows; scripted for tests; Qt in
// qt/).
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "designer/components/symbol_store.h"

namespace vesk::designer {

// Choosing one of the session's symbols.
class SymbolBrowsing {
  public:
    SymbolBrowsing(const SymbolStore& store, std::u16string start, std::int32_t font);
    const std::vector<std::u16string>& Names() const { return names_; }
    std::int32_t Font() const { return font_; }
    // -1 when none is chosen; the start name is chosen at first when the store has it.
    int Selected() const { return selected_; }
    void Select(int index);
    std::u16string Chosen() const;

  private:
    std::vector<std::u16string> names_;
    std::int32_t font_;
    int selected_ = -1;
};

// Editing one symbol's clear text; Save replaces the file only when the text reads.
class SymbolEditing {
  public:
    SymbolEditing(SymbolStore& store, std::u16string name, std::u16string parent);
    const std::u16string& Name() const { return name_; }
    const std::u16string& Parent() const { return parent_; }
    const std::string& Text() const { return text_; }
    // The live preview follows every change.
    void SetText(std::string text);
    // Why the text does not read, or nullopt.
    const std::optional<std::string>& Problem() const { return problem_; }
    // Saves a text that reads, writing aside and renaming; otherwise the old symbol stays and
    // Message says why. True when saved.
    bool Save();
    const std::string& Message() const { return message_; }
    void Close();
    bool Closed() const { return closed_; }

    std::function<void()> changed;
    std::function<void(const std::u16string& name)> saved;
    std::function<void()> closed;

  private:
    SymbolStore& store_;
    std::u16string name_;
    std::u16string parent_;
    std::string text_;
    std::optional<std::string> problem_;
    std::string message_;
    bool closed_ = false;
};

class SymbolDialogs {
  public:
    virtual ~SymbolDialogs() = default;
    // Modal: true when the user accepted a symbol.
    virtual bool Browse(SymbolBrowsing& browsing) = 0;
    // Modeless: shows the editor and returns; false when no window can open. The editing
    // lives until it closes.
    virtual bool Edit(std::shared_ptr<SymbolEditing> editing) = 0;
};

// Installs the presenter (nullptr restores the headless one) and returns the previous one.
SymbolDialogs* SetSymbolDialogs(SymbolDialogs* dialogs);
SymbolDialogs& GetSymbolDialogs();

// Acts on the dialogs as a user would; installs itself for its lifetime. Without a function a
// browse cancels and no editor opens.
class ScriptedSymbolDialogs final : public SymbolDialogs {
  public:
    ScriptedSymbolDialogs();
    ~ScriptedSymbolDialogs() override;
    ScriptedSymbolDialogs(const ScriptedSymbolDialogs&) = delete;
    ScriptedSymbolDialogs& operator=(const ScriptedSymbolDialogs&) = delete;
    bool Browse(SymbolBrowsing& browsing) override;
    bool Edit(std::shared_ptr<SymbolEditing> editing) override;

    std::function<bool(SymbolBrowsing&)> browse;
    std::function<void(SymbolEditing&)> edit;
    std::vector<std::shared_ptr<SymbolEditing>> editors;

  private:
    SymbolDialogs* previous_;
};

// The browser object of the panel.
class SymbolBrowser {
  public:
    explicit SymbolBrowser(SymbolStore& store) : store_(store) {}
    // True when the user accepted a symbol; flag is passed unchanged.
    bool Browse(std::u16string_view start, std::int32_t font, std::int32_t flag = 0);
    const std::u16string& SelectedSymbol() const { return selected_; }

  private:
    SymbolStore& store_;
    std::u16string selected_;
};

// The editor object: opens an editor and reports its window opening, closing and each save.
class SymbolEditor {
  public:
    explicit SymbolEditor(SymbolStore& store) : store_(store) {}
    // Built-in names ("#...") open nothing; a name that is no key is an error
    // (FormsErrorCode::BadData) and opens nothing.
    void OpenEditor(std::u16string_view name, std::uint32_t owner, std::u16string_view parent);
    bool Open() const { return open_; }

    std::function<void()> onOpenEditor;
    std::function<void()> onCloseEditor;
    std::function<void(const std::u16string& name)> onSaveSymbol;

  private:
    SymbolStore& store_;
    bool open_ = false;
};

} // namespace vesk::designer
