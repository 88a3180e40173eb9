// The OpenGL dialect a context speaks. The window picks it when it creates the context
// (engine/platform/gl_context.h); the GL device emits its shaders for it.
#pragma once

namespace engine {

enum class GlProfile {
    Es30,    // OpenGL ES 3.0 (what phones have)
    Core33,  // desktop OpenGL 3.3 core profile
};

}  // namespace engine
