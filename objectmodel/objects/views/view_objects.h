// Factories of the view layer's automation objects. Each returns a new object
// held by one reference; two objects of one name denote the same thing.
#pragma once

#include "cvo/views.h"

#include <string>

namespace vesk::objectmodel::views {

// A view of the document (type name, document name); the document object
// comes from the layers, or is the one given.
com::Ptr<cvo::ICvView> NewViewObject(std::u16string viewName, std::u16string documentType,
                                     std::u16string document);
com::Ptr<cvo::ICvView> NewViewObject(std::u16string viewName, std::u16string documentType,
                                     std::u16string document,
                                     com::Ptr<cvo::ICvDocument> documentObject);
com::Ptr<cvo::ICvLegend> NewLegendObject(com::Ptr<cvo::ICvView> view);
com::Ptr<cvo::ICvSymbol> NewSymbolObject(std::u16string name);
com::Ptr<cvo::ICvRasterImage> NewRasterImageObject(com::Ptr<cvo::ICvView> view,
                                                   std::u16string name);
com::Ptr<cvo::ICvVectorImage> NewVectorImageObject(com::Ptr<cvo::ICvView> view,
                                                   std::u16string name);

// Empty objects with no reference taken, for the class table (creation by class
// identifier); null when memory runs out.
com::IUnknown* NewEmptyView();
com::IUnknown* NewEmptyLegend();
com::IUnknown* NewEmptySymbol();
com::IUnknown* NewEmptyRasterImage();
com::IUnknown* NewEmptyVectorImage();

} // namespace vesk::objectmodel::views
