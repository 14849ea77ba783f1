// What the selection, digitising and view editing commands need of the layers around them: the
// session's model, the host's questions and naming events, and the digit-type dialog. Each
// member starts at the answer given without a workspace (no model, digitising is not allowed,
// every digitised object stays unnamed, the dialog is cancelled) until the start-up wiring
// installs the workspace's own answers as the defaults.
#pragma once

#include "platform/forms/digit_type.h"

#include <functional>
#include <optional>
#include <span>
#include <string>
#include <string_view>

namespace vesk::schema {
class Model;
}

namespace vesk::objectmodel::commands {

using Text = std::u16string_view;

struct EditingHooks {
    std::function<schema::Model*()> model;
    std::function<bool()> isDigitEnabled;
    std::function<bool()> isDigitMadeByCorvane;
    // The names hosts give digitised objects; empty leaves the object unnamed (deleted).
    std::function<std::u16string(Text graphicType, Text documentType, Text document, double x,
                                 double y)>
        nameOfDigitNode;
    std::function<std::u16string(Text graphicType, Text documentType, Text document, double x,
                                 double y)>
        nameOfDigitDrawing;
    std::function<std::u16string(Text graphicType, Text documentType, Text document, void* node1,
                                 void* node2, int port1, int port2, std::span<const double> points)>
        nameOfDigitLink;
    std::function<void()> askForSelectInCorvane;
    std::function<void()> askForSelectFromCorvane;
    std::function<std::optional<forms::DigitChoice>()> chooseDigitType;
};

// The answers empty members take.
EditingHooks DefaultEditingHooks();
// Installs the defaults (empty members answer as without a workspace) and the hooks with them.
void SetDefaultEditingHooks(EditingHooks defaults);
// Installs the hooks (empty members take the default) and returns the previous ones.
EditingHooks SetEditingHooks(EditingHooks hooks);
const EditingHooks& Editing();

} // namespace vesk::objectmodel::commands
