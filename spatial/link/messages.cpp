/*
 * Holds the texts of the link tools' error numbers and offers them, with the component's name, as
 * one ComponentMessages object. Text is passed as a function pointer, so a text can be looked up
 * by number when it is asked for.
 */
#include "messages.h"

#include <optional>
#include <string_view>

namespace vesk::spatial::link {
namespace {

// The views point to string literals and stay valid for the whole run; a number without a case
// gives nullopt.
std::optional<std::u16string_view> Text(std::int32_t n) {
    switch (n) {
    case kUnknownError:
        return u"Unknown error";
    case kNoApplication:
        return u"Mendrel application unabled";
    case kUnknownClassName:
        return u"Unknown ostrane class name";
    case kNoWorkspace:
        return u"CvWorkspace not initialized";
    case kNoGeometry:
        return u"Unable to find geometry (are you using QUIB OLE DB provider ?)";
    case kNoEditor:
        return u"Mendrel editor not initialized";
    case kNotEditing:
        return u"Mendrel editor not in edit mode";
    case kFieldNotFound:
        return u"Mendrel field not found";
    case kFeatureNotFound:
        return u"Mendrel feature not found";
    case kNoRelation:
        return u"Interface ICvOSCVRelation not initialized";
    case kCannotCreateWorkspace:
        return u"Unable to create workspace";
    case kCannotCreateShapefile:
        return u"Unable to create shapefile";
    case kCannotDeleteShapefile:
        return u"Unable to delete shapefile";
    default:
        return std::nullopt;
    }
}

} // namespace

const ComponentMessages& Messages() {
    // Made at the first call and shared by later ones.
    static const ComponentMessages messages{u"CvSpatialTools",
                                            u"ResCvSpatialTools22.clsFindResource", &Text, false};
    return messages;
}

} // namespace vesk::spatial::link
