#pragma once
// The one place the renderer reaches the OpenGL ES 3.0 headers.
#include <GLES3/gl3.h>
// The extensions' header needs the core one first.
#include <GLES2/gl2ext.h>  // GL_BGRA_EXT
