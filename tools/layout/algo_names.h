// The members by which the layout-algorithm object and its command objects are called.
#pragma once

#include <optional>
#include <string_view>

namespace vesk::tools::algo {

// Texts of the two commands the algorithm object serves itself.
inline constexpr char16_t kDialogParameters[] = u"AlgoDialogParameters";
inline constexpr char16_t kReset[] = u"AlgoReset";

// Members of the algorithm object.
inline constexpr char16_t kShowDialog[] = u"ShowDialogParameters";
inline constexpr char16_t kDialogEnabled[] = u"DialogParametersEnabled";
inline constexpr char16_t kDialogChecked[] = u"DialogParametersChecked";
inline constexpr char16_t kDialogStatus[] = u"DialogParametersStatusText";
inline constexpr char16_t kDialogToolTip[] = u"DialogParametersToolTipText";
inline constexpr char16_t kDoReset[] = u"Reset";
inline constexpr char16_t kResetEnabled[] = u"ResetEnabled";
inline constexpr char16_t kResetStatus[] = u"ResetStatusText";
inline constexpr char16_t kResetToolTip[] = u"ResetToolTipText";

// Members of an algorithm command object.
inline constexpr char16_t kInitParameters[] = u"InitParametersFromDialog";
inline constexpr char16_t kExecuteOnActiveView[] = u"ExecuteOnActiveView";
inline constexpr char16_t kIsEnabled[] = u"IsEnabled";
inline constexpr char16_t kToolTipText[] = u"ToolTipText";
inline constexpr char16_t kStatusText[] = u"StatusText";

// The accessor of the algorithm object that gives the command object of a command text
// (exact text); nullopt for any other text.
std::optional<std::u16string_view> AccessorOf(std::u16string_view commandText);

} // namespace vesk::tools::algo
