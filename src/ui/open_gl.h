// The preview's Gl on the real OpenGL 1.1 and GLU of the current context.
#pragma once

#include "preview/gl.h"

namespace pitwright {

// Has no state of its own and keeps no record of lists, textures or matrices. Each call acts on
// the context current when it is made.
class OpenGl : public Gl {
public:
    void matrixMode(GlEnum mode) override;
    void loadIdentity() override;
    void pushMatrix() override;
    void popMatrix() override;
    void translate(float x, float y, float z) override;
    void rotate(float degrees, float x, float y, float z) override;
    void scale(float x, float y, float z) override;
    void perspective(double fovY, double aspect, double zNear, double zFar) override;
    void viewport(int x, int y, int width, int height) override;

    // The mask takes GL's own bit values as they stand.
    void clear(std::uint32_t mask) override;
    void clearColor(float r, float g, float b, float a) override;
    void clearDepth(double depth) override;
    void shadeModel(GlEnum mode) override;
    void enable(GlEnum capability) override;
    void disable(GlEnum capability) override;
    void alphaFunc(GlEnum func, float ref) override;
    void pixelStorei(GlEnum name, int value) override;

    void lightModeli(GlEnum name, int value) override;
    void lightfv(GlEnum light, GlEnum name, const float* values) override;
    void materialfv(GlEnum face, GlEnum name, const float* values) override;
    void materialf(GlEnum face, GlEnum name, float value) override;

    // Returns the first of range consecutive list names, or 0 when GL cannot supply them.
    std::uint32_t genLists(int range) override;
    void newList(std::uint32_t list, GlEnum mode) override;
    void endList() override;
    void callList(std::uint32_t list) override;

    // Returns one new texture name without binding it.
    std::uint32_t genTexture() override;
    void bindTexture(GlEnum target, std::uint32_t texture) override;
    void texEnvi(GlEnum target, GlEnum name, int value) override;
    void texParameteri(GlEnum target, GlEnum name, int value) override;
    void texImage2D(GlEnum target, int level, int components, int width, int height, int border,
                    GlEnum format, GlEnum type, const void* pixels) override;
    // Falls back to gluBuild2DMipmaps except for packed byte RGB or RGBA power-of-two pictures,
    // whose chain is built and uploaded here. Afterwards the texture's minification filter and the
    // unpack alignment are what they were before.
    void build2DMipmaps(GlEnum target, int components, int width, int height, GlEnum format,
                        GlEnum type, const void* pixels) override;

    void begin(GlEnum mode) override;
    void end() override;
    void vertex(float x, float y, float z) override;
    void normal(float x, float y, float z) override;
    void texCoord(float s, float t) override;
};

// The version of the current context, from its version string ("4.5 (Compat
// ...)" gives 4 and 5); 0 and 0 when there is none.
void currentGlVersion(int& major, int& minor);

} // namespace pitwright
