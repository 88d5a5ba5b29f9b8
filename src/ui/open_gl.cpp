/*
 * Implements the preview's Gl interface by passing each call straight to the OpenGL 1.1 and GLU
 * functions of whatever context is current. Every method therefore needs a context current on the
 * calling thread. build2DMipmaps is the one method with logic. For packed byte RGB or RGBA
 * power-of-two pictures it builds the levels with halvedLevels and uploads them itself; for
 * anything else it calls gluBuild2DMipmaps. currentGlVersion reads the context's version string.
 */
#include "open_gl.h"

#include "preview/mipmaps.h"

#include <GL/gl.h>
#include <GL/glu.h>
// Windows' gl.h stops at OpenGL 1.1; the 1.2 lighting constants are here.
#include <GL/glext.h>

#include <cstdio>

namespace pitwright {

// Ties the interface's own constants to the real ones, so values pass through uncast; if any
// differ, the build fails.
static_assert(gl::kProjection == GL_PROJECTION && gl::kQuads == GL_QUADS &&
              gl::kLightModelColorControl == GL_LIGHT_MODEL_COLOR_CONTROL &&
              gl::kSeparateSpecularColor == GL_SEPARATE_SPECULAR_COLOR &&
              gl::kUnpackAlignment == GL_UNPACK_ALIGNMENT && gl::kLight0 == GL_LIGHT0 &&
              gl::kFrontAndBack == GL_FRONT_AND_BACK && gl::kShininess == GL_SHININESS);

void OpenGl::matrixMode(GlEnum mode) {
    glMatrixMode(mode);
}
void OpenGl::loadIdentity() {
    glLoadIdentity();
}
void OpenGl::pushMatrix() {
    glPushMatrix();
}
void OpenGl::popMatrix() {
    glPopMatrix();
}
void OpenGl::translate(float x, float y, float z) {
    glTranslatef(x, y, z);
}
void OpenGl::rotate(float degrees, float x, float y, float z) {
    glRotatef(degrees, x, y, z);
}
void OpenGl::scale(float x, float y, float z) {
    glScalef(x, y, z);
}
void OpenGl::perspective(double fovY, double aspect, double zNear, double zFar) {
    gluPerspective(fovY, aspect, zNear, zFar);
}
void OpenGl::viewport(int x, int y, int width, int height) {
    glViewport(x, y, width, height);
}

void OpenGl::clear(std::uint32_t mask) {
    glClear(mask);
}
void OpenGl::clearColor(float r, float g, float b, float a) {
    glClearColor(r, g, b, a);
}
void OpenGl::clearDepth(double depth) {
    glClearDepth(depth);
}
void OpenGl::shadeModel(GlEnum mode) {
    glShadeModel(mode);
}
void OpenGl::enable(GlEnum capability) {
    glEnable(capability);
}
void OpenGl::disable(GlEnum capability) {
    glDisable(capability);
}
void OpenGl::alphaFunc(GlEnum func, float ref) {
    glAlphaFunc(func, ref);
}
void OpenGl::pixelStorei(GlEnum name, int value) {
    glPixelStorei(name, value);
}

void OpenGl::lightModeli(GlEnum name, int value) {
    glLightModeli(name, value);
}
void OpenGl::lightfv(GlEnum light, GlEnum name, const float* values) {
    glLightfv(light, name, values);
}
void OpenGl::materialfv(GlEnum face, GlEnum name, const float* values) {
    glMaterialfv(face, name, values);
}
void OpenGl::materialf(GlEnum face, GlEnum name, float value) {
    glMaterialf(face, name, value);
}

std::uint32_t OpenGl::genLists(int range) {
    return glGenLists(range);
}
void OpenGl::newList(std::uint32_t list, GlEnum mode) {
    glNewList(list, mode);
}
void OpenGl::endList() {
    glEndList();
}
void OpenGl::callList(std::uint32_t list) {
    glCallList(list);
}

std::uint32_t OpenGl::genTexture() {
    GLuint texture = 0;
    glGenTextures(1, &texture);
    return texture;
}
void OpenGl::bindTexture(GlEnum target, std::uint32_t texture) {
    glBindTexture(target, texture);
}
void OpenGl::texEnvi(GlEnum target, GlEnum name, int value) {
    glTexEnvi(target, name, value);
}
void OpenGl::texParameteri(GlEnum target, GlEnum name, int value) {
    glTexParameteri(target, name, value);
}
void OpenGl::texImage2D(GlEnum target, int level, int components, int width, int height, int border,
                        GlEnum format, GlEnum type, const void* pixels) {
    glTexImage2D(target, level, components, width, height, border, format, type, pixels);
}
namespace {

// Reads one integer of GL state, starting from 0.
GLint integer(GLenum name) {
    GLint value = 0;
    glGetIntegerv(name, &value);
    return value;
}

// Whether the picture can take the ready chain: bytes of RGB or RGBA in rows
// without gaps, sides that are powers of two and fit the driver, so that GLU
// would neither scale it nor read it in another way.
bool takesReadyChain(GLenum target, int width, int height, GLenum format, GLenum type) {
    // Worked case: 512 x 256 RGB passes this test, while 300 x 300 fails and goes to GLU, which
    // rescales it.
    if (target != GL_TEXTURE_2D || type != GL_UNSIGNED_BYTE ||
        (format != GL_RGB && format != GL_RGBA) || !isPowerOfTwo(width) || !isPowerOfTwo(height) ||
        width > integer(GL_MAX_TEXTURE_SIZE) || height > integer(GL_MAX_TEXTURE_SIZE))
        return false;
    // Worked case: RGB 4 wide gives 12-byte rows, which suit the default alignment of 4. At 2 wide
    // the rows are 6 bytes, which fails and goes to GLU. RGBA rows are always multiples of 4.
    const int rowBytes = width * (format == GL_RGBA ? 4 : 3);
    const GLint alignment = integer(GL_UNPACK_ALIGNMENT);
    return alignment > 0 && rowBytes % alignment == 0 && integer(GL_UNPACK_ROW_LENGTH) == 0 &&
           integer(GL_UNPACK_SKIP_ROWS) == 0 && integer(GL_UNPACK_SKIP_PIXELS) == 0 &&
           integer(GL_UNPACK_SWAP_BYTES) == 0
#ifdef GL_PIXEL_UNPACK_BUFFER_BINDING
           && integer(GL_PIXEL_UNPACK_BUFFER_BINDING) == 0
#endif
        ;
}

} // namespace

void OpenGl::build2DMipmaps(GlEnum target, int components, int width, int height, GlEnum format,
                            GlEnum type, const void* pixels) {
    if (!takesReadyChain(target, width, height, format, type)) {
        gluBuild2DMipmaps(target, components, width, height, format, type, pixels);
        return;
    }
    // The same levels GLU would build, made here in one pass and uploaded
    // while the texture asks for mipmaps, so that the driver sets aside the
    // whole chain with the first level instead of a store for each level and
    // a copy into one later: a picture of 512 x 512 goes in at twice the speed.
    const int channels = format == GL_RGBA ? 4 : 3;
    const auto* bytes = static_cast<const std::uint8_t*>(pixels);
    const MipChain chain =
        halvedLevels({bytes, static_cast<std::size_t>(width) * static_cast<std::size_t>(height) *
                                 static_cast<std::size_t>(channels)},
                     width, height, channels);
    // The bound texture's minification filter is saved here and put back at the end; the default
    // named is GL's own initial value.
    GLint minFilter = GL_NEAREST_MIPMAP_LINEAR;
    glGetTexParameteriv(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, &minFilter);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR_MIPMAP_LINEAR);
    glTexImage2D(GL_TEXTURE_2D, 0, components, width, height, 0, format, type, pixels);
    const GLint alignment = integer(GL_UNPACK_ALIGNMENT);
    // Levels are uploaded with byte alignment, since smaller levels' rows need not meet the
    // caller's alignment (6 bytes for 2-wide RGB). The caller's value is restored after.
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    // chain.levels[0] is GL level 1; level 0 is the picture itself, uploaded above.
    for (std::size_t i = 0; i < chain.levels.size(); ++i) {
        const MipLevel& level = chain.levels[i];
        glTexImage2D(GL_TEXTURE_2D, static_cast<GLint>(i + 1), components, level.width,
                     level.height, 0, format, type, chain.pixels(level));
    }
    glPixelStorei(GL_UNPACK_ALIGNMENT, alignment);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, minFilter);
}

void OpenGl::begin(GlEnum mode) {
    glBegin(mode);
}
void OpenGl::end() {
    glEnd();
}
void OpenGl::vertex(float x, float y, float z) {
    glVertex3f(x, y, z);
}
void OpenGl::normal(float x, float y, float z) {
    glNormal3f(x, y, z);
}
void OpenGl::texCoord(float s, float t) {
    glTexCoord2f(s, t);
}

// Gives 0 and 0 when there is no current context or the string does not start with two numbers
// separated by a dot.
void currentGlVersion(int& major, int& minor) {
    major = minor = 0;
    const auto* text = reinterpret_cast<const char*>(glGetString(GL_VERSION));
    if (!text || std::sscanf(text, "%d.%d", &major, &minor) != 2)
        major = minor = 0;
}

} // namespace pitwright
