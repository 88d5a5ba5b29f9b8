#include "open_gl.h"

#include <GL/gl.h>
#include <GL/glu.h>
// Windows' gl.h stops at OpenGL 1.1; the 1.2 lighting constants are here.
#include <GL/glext.h>

#include <cstdio>

namespace pitwright {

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
void OpenGl::build2DMipmaps(GlEnum target, int components, int width, int height, GlEnum format,
                            GlEnum type, const void* pixels) {
    gluBuild2DMipmaps(target, components, width, height, format, type, pixels);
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

void currentGlVersion(int& major, int& minor) {
    major = minor = 0;
    const auto* text = reinterpret_cast<const char*>(glGetString(GL_VERSION));
    if (!text || std::sscanf(text, "%d.%d", &major, &minor) != 2)
        major = minor = 0;
}

} // namespace pitwright
