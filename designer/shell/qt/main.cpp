// The designer: cvdesigner [session file]. The whole command line names one session, which the
// designer opens and keeps to.
#include "designer/shell/main_window.h"

int main(int argc, char** argv) {
    return vesk::designer::shell::qt::RunDesigner(argc, argv);
}
