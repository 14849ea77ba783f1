// Creation and lookup of a document's graphics for the document object: each function
// reports its errors for the CvDocument class.
#pragma once

#include "cvo/document.h"

#include <string_view>

namespace vesk::documents {
class Document;
}

namespace vesk::cvo {

// The class error of a number, reported for CvDocument.
com::HResult DocumentFailure(std::int32_t number);

// What a creation asks for; the members a class does not take stay empty.
struct CreateRequest {
    std::int32_t graphicClass = 0;
    ICvGraphicType* type = nullptr;
    std::u16string_view name;
    double x = 0, y = 0;
    ICvLink* referenceLink = nullptr;
    ICvNode* fromNode = nullptr;
    ICvNode* toNode = nullptr;
    std::int32_t fromPort = 0, toPort = 0;
    std::int32_t positionMode = 2084;
    double position = 0;
    bool visualize = false;
    // The interface of the result ("ICvNode", "ICvLink", ...).
    const char* resultInterface = "ICvGraphic";
};

// Creates the graphic in the document of that type and name; *out gets the result's interface.
com::HResult CreateGraphic(std::u16string_view documentType, std::u16string_view document,
                           const CreateRequest& request, void** out);

// Every graphic of the class (-1: all) in the document.
com::HResult GraphicsByClass(std::u16string_view documentType, std::u16string_view document,
                             std::int32_t graphicClass, ICvGraphics** out);
com::HResult GraphicsByType(std::u16string_view documentType, std::u16string_view document,
                            ICvGraphicType* type, ICvGraphics** out);
com::HResult GraphicsByUserData(std::u16string_view documentType, std::u16string_view document,
                                ICvUserDatas* names, ICvValues* values, ICvGraphicType* type,
                                ICvGraphics** out);
// The graphic of that engine type code (2006, 2004, 2008) and name; *out null when the net has
// no such object.
com::HResult GraphicByName(std::u16string_view documentType, std::u16string_view document,
                           int engineType, std::u16string_view name, void** out);
com::HResult LinksBetweenNodes(ICvNode* node1, ICvNode* node2, std::int32_t orientation,
                               ICvLinks** out);

} // namespace vesk::cvo
