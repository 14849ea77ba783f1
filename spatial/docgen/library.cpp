// The shipped component: the generator's code, carried whole. The map commands' session builds
// a Generator over its workspace and the map application.
