// The OpenGL entry points the engine calls: libepoxy's loader on the desktop (OpenGL ES
// 3.0 or GL 3.3 core), the browser's WebGL 2 through the OpenGL ES 3.0 headers on the web.
#pragma once

#ifdef __EMSCRIPTEN__
#include <GLES3/gl3.h>
#else
#include <epoxy/gl.h>
#endif
