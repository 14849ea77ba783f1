// While a document opens its first view, the document itself registers the
// view's procedures, fits, shows and announces it once its net is loaded:
// the view layer's own calls of the same hooks are skipped meanwhile.
#pragma once

namespace vesk::objectmodel {

class FirstViewScope {
  public:
    FirstViewScope() { ++Depth(); }
    ~FirstViewScope() { --Depth(); }
    FirstViewScope(const FirstViewScope&) = delete;
    FirstViewScope& operator=(const FirstViewScope&) = delete;
    static bool Active() { return Depth() > 0; }

  private:
    static int& Depth() {
        static int depth = 0;
        return depth;
    }
};

} // namespace vesk::objectmodel
