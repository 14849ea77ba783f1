// The logic of the "Select object type to digit" dialog, without widgets:
// a kind (node, connected link, general link, drawing) and a type name per
// list. The lists hold only the types the host lets the user digitise.
#pragma once

#include "platform/forms/document_selection.h"

#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace vesk::forms {

enum DigitKind { kDigitNode = 0, kDigitConnectedLink = 1, kDigitLink = 2, kDigitDrawing = 3 };

struct DigitChoice {
    int kind = kDigitNode;
    std::u16string node;
    std::u16string link;
    std::u16string drawing;
    bool operator==(const DigitChoice&) const = default;

    // The type name of the chosen kind.
    const std::u16string& TypeName() const;
};

struct DigitTypeSource {
    std::vector<std::u16string> nodeTypes;
    std::vector<std::u16string> linkTypes;
    std::vector<std::u16string> drawingTypes;
    // Whether a type may be offered.
    std::function<bool(std::u16string_view type)> accept;
    std::function<void(int context)> help;
};

class DigitTypeSelection {
  public:
    static constexpr std::u16string_view kCaption = u"Select object type to digit";
    static constexpr int kHelpContext = 208;

    // Starts from the choice made last time.
    DigitTypeSelection(DigitTypeSource source, DigitChoice remembered);

    const ComboState& Nodes() const { return nodes_; }
    const ComboState& Links() const { return links_; }
    const ComboState& Drawings() const { return drawings_; }
    int Kind() const { return kind_; }

    void SetKind(int kind) { kind_ = kind; }
    void EditNode(std::u16string_view text) { Edit(nodes_, text); }
    void EditLink(std::u16string_view text) { Edit(links_, text); }
    void EditDrawing(std::u16string_view text) { Edit(drawings_, text); }
    void SelectNode(int index) { Select(nodes_, index); }
    void SelectLink(int index) { Select(links_, index); }
    void SelectDrawing(int index) { Select(drawings_, index); }
    void RequestHelp() const;

    // What OK takes: the kind and the three fields.
    DigitChoice Choice() const;

  private:
    static void Edit(ComboState& combo, std::u16string_view text);
    static void Select(ComboState& combo, int index);
    void Fill(ComboState& combo, const std::vector<std::u16string>& names,
              const std::u16string& remembered) const;

    DigitTypeSource source_;
    ComboState nodes_;
    ComboState links_;
    ComboState drawings_;
    int kind_ = kDigitNode;
};

} // namespace vesk::forms
