// Mesa's drivers keep allocations until the process ends and are unloaded before the leak
// check runs; they are kept loaded (see RenderFixture) and their leaks are not ours.
extern "C" const char* __lsan_default_suppressions() {
    return "leak:swrast_dri.so\nleak:kms_swrast_dri.so\nleak:libgallium\nleak:libEGL_mesa.so\nleak:libGLX_mesa.so\n"
           "leak:libLLVM\nleak:libglapi.so\nleak:libX11.so\nleak:libdbus-1.so\n";
}
