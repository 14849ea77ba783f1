/*
 * Builds the panel's text from the page's name and the names of the one or two objects handed
 * over, and empties it when the editors are hidden. Both steps change the text first and then call
 * the listener, which therefore reads the new state.
 */
#include "placeholder_pages.h"

#include "cvo/workspace.h"

namespace vesk::designer::tree {

namespace {

// The name of a model object, whichever kind it is.
std::u16string NameOf(const com::Ptr<com::IUnknown>& object) {
    // The tests stop at the first interface the object has; an object that has none of them gives
    // an empty name.
    std::u16string name;
    if (!object) return name;
    if (auto t = object.As<cvo::ICvElementType>())
        t->GetName(&name);
    else if (auto p = object.As<cvo::ICvProperty>())
        p->GetName(&name);
    else if (auto a = object.As<cvo::ICvAttribute>())
        a->GetName(&name);
    else if (auto d = object.As<cvo::ICvUserData>())
        d->GetName(&name);
    else if (auto f = object.As<cvo::ICvFlagModel>())
        f->GetName(&name);
    else if (auto m = object.As<cvo::ICvPatternModel>())
        m->GetName(&name);
    else if (auto s = object.As<cvo::ICvUserSet>())
        s->GetName(&name);
    else if (auto d = object.As<cvo::ICvDataSource>())
        d->GetName(&name);
    else if (auto b = object.As<cvo::ICvBehavior>())
        b->GetEventName(&name);
    else if (auto w = object.As<cvo::ICvWorkspace>())
        w->GetSessionFileName(&name);
    return name;
}

} // namespace

void PlaceholderPages::Init(Page page, const PageArgs& args) {
    text_ = std::u16string(InfoName(page)) + u"\n" + NameOf(args.first);
    // The second object adds a third line only when there is one.
    if (args.second) text_ += u"\n" + NameOf(args.second);
    // An empty std::function throws when called, so a listener is optional only through this test.
    if (changed) changed();
}

void PlaceholderPages::HideEditors() {
    text_.clear();
    if (changed) changed();
}

} // namespace vesk::designer::tree
