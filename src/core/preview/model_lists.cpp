/*
 * Turns a parsed model into an OpenGL display list and gathers the textures that list draws with.
 * loadModelTextures maps each texture name of the model to a ModelTexture, and compileModel
 * indexes that vector by each group's texture number. The list place decides both the bound
 * texture and the per-group colours: wheels and the dashboard take textures from the TextureSet,
 * other places take the model's own. compileModel records material state, a fixed transform and
 * every group's triangles between newList and endList.
 */
#include "preview/model_lists.h"

#include "preview/camtextures.h"
#include "preview/gp4_material_rules.h"

namespace pitwright {

namespace {

// RGBA values for materialfv, each with alpha 1.
constexpr std::array<float, 4> kWhite{1, 1, 1, 1};
constexpr std::array<float, 4> kSpecular{0.4f, 0.4f, 0.4f, 1};
constexpr std::array<float, 4> kAmbient{0.1f, 0.1f, 0.1f, 1};
constexpr std::array<float, 4> kRimAmbient{0.15f, 0.15f, 0.15f, 1};

void material(Gl& gl, GlEnum name, const std::array<float, 4>& v) {
    gl.materialfv(gl::kFrontAndBack, name, v.data());
}

bool isWheel(int modelPlace) {
    return modelPlace == place::kRearWheel || modelPlace == place::kFrontWheel;
}

// The dashboard and the wheels are lit plainly and cut out by alpha.
bool isPlainLit(int modelPlace) {
    return modelPlace == place::kDashboard || isWheel(modelPlace);
}

// Dashboard groups always show the dashboard display texture. For wheels the later test wins: a
// group whose material is a tyre material takes the team's brand sidewall even if its texture name
// is a tread. Other places use the model's own textures, and a negative or out-of-range index
// binds 0, so the group is drawn untextured.
std::uint32_t groupTexture(int modelPlace, const Gp4Model& model, const Gp4Group& group,
                           const std::vector<ModelTexture>& textures, const TextureSet& set,
                           const ModelLook& look) {
    if (modelPlace == place::kDashboard)
        return set.dashboardDisplay;
    if (isWheel(modelPlace)) {
        std::uint32_t texture = set.sidewall(0);
        if (isTreadTexture(model.textureName(group)))
            texture = set.tread;
        if (isTyreMaterial(model.materialName(group)))
            texture = set.sidewall(look.tyreBrand);
        return texture;
    }
    const auto t = static_cast<std::size_t>(group.texture);
    return group.texture >= 0 && t < textures.size() ? textures[t].texture : 0;
}

// Wheel rims take the team's rim colour with a white specular and shininess 30; other wheel groups
// are white with shininess 4. Elsewhere only the diffuse colour changes: white when the plain
// texture name exists, otherwise the arm colour.
void groupColour(Gl& gl, int modelPlace, const Gp4Model& model, const Gp4Group& group,
                 const std::vector<ModelTexture>& textures, const ModelLook& look) {
    if (isWheel(modelPlace)) {
        if (isRimMaterial(model.materialName(group))) {
            material(gl, gl::kDiffuse, look.rimColour);
            material(gl, gl::kAmbient, kRimAmbient);
            material(gl, gl::kSpecular, kWhite);
            gl.materialf(gl::kFrontAndBack, gl::kShininess, 30);
        } else {
            material(gl, gl::kDiffuse, kWhite);
            gl.materialf(gl::kFrontAndBack, gl::kShininess, 4);
            material(gl, gl::kSpecular, kSpecular);
        }
        return;
    }
    const auto t = static_cast<std::size_t>(group.texture);
    const bool plain = group.texture >= 0 && t < textures.size() && textures[t].plainExists;
    material(gl, gl::kDiffuse, plain ? kWhite : look.armColour);
}

} // namespace

std::vector<ModelTexture> loadModelTextures(const Gp4Model& model, const fs::path& camTexturesDir,
                                            TextureCache& cache) {
    std::vector<ModelTexture> out;
    out.reserve(model.textureNames.size());
    const CamTextureFolder folder(camTexturesDir);
    for (const std::string& name : model.textureNames) {
        ModelTexture texture;
        CamTextureChoice choice;
        try {
            choice = folder.choose(name);
        } catch (const FileError&) {
            // The file cannot be read for its end: the cache reports it.
            choice.file = camTexturesDir / camTextureBaseName(name);
        }
        texture.plainExists = choice.plainExists;
        // With no file found the entry keeps texture 0 and no flip, but it still carries
        // plainExists.
        if (choice.file) {
            texture.flip = choice.flip;
            texture.texture = cache.tga(*choice.file);
        }
        // One entry per name, in order, so a group's texture number indexes this vector directly.
        out.push_back(texture);
    }
    return out;
}

void compileModel(Gl& gl, std::uint32_t list, int modelPlace, const Gp4Model& model,
                  const std::vector<ModelTexture>& textures, const TextureSet& set,
                  const ModelLook& look) {
    gl.newList(list, gl::kCompile);
    // Plain-lit places get white ambient and alpha testing. The others get a dim ambient, the grey
    // specular and no alpha test. Shininess 4 is set for both, and groupColour may change it per
    // wheel group.
    if (isPlainLit(modelPlace)) {
        material(gl, gl::kDiffuse, kWhite);
        material(gl, gl::kAmbient, kWhite);
        gl.enable(gl::kAlphaTest);
    } else {
        material(gl, gl::kSpecular, kSpecular);
        material(gl, gl::kAmbient, kAmbient);
        gl.disable(gl::kAlphaTest);
    }
    gl.materialf(gl::kFrontAndBack, gl::kShininess, 4);
    gl.enable(gl::kTexture2D);

    // The push and pop inside the list leave the caller's matrix as it was once the list has run.
    gl.pushMatrix();
    if (look.cockpitView && (modelPlace == place::kDashboard || modelPlace == place::kBody))
        gl.translate(0, -18, 170);
    if (isWheel(modelPlace))
        gl.rotate(45, 1, 0, 0);
    // The negative x mirrors the model left to right while scaling it 200 times, which also
    // reverses the winding of every triangle.
    gl.scale(-200, 200, 200);

    for (const Gp4Object& object : model.objects) {
        for (const Gp4Group& group : object.groups) {
            // Set in every group, so a wheel list turns light 4 on and every other list turns it
            // off.
            if (isWheel(modelPlace))
                gl.enable(gl::light(4));
            else
                gl.disable(gl::light(4));
            gl.bindTexture(gl::kTexture2D,
                           groupTexture(modelPlace, model, group, textures, set, look));
            // The group's colours before its triangles: set inside them, the
            // driver stores them with every vertex of the list, which makes
            // the list larger and slower to build.
            groupColour(gl, modelPlace, model, group, textures, look);
            gl.begin(gl::kTriangles);
            const auto t = static_cast<std::size_t>(group.texture);
            // A flipped texture draws v as 1 - v, e.g. 0.25 becomes 0.75.
            const bool flip = group.texture >= 0 && t < textures.size() && textures[t].flip;
            // The parser checked every face range and vertex index.
            for (std::int32_t f = group.firstFace; f < group.firstFace + group.faceCount; ++f) {
                // Texture coordinate and normal come before the vertex because GL attaches the
                // current values to each vertex call.
                for (std::int32_t index : object.faces[static_cast<std::size_t>(f)]) {
                    const Gp4Vertex& v = object.vertices[static_cast<std::size_t>(index)];
                    gl.texCoord(v.texCoord[0], flip ? 1 - v.texCoord[1] : v.texCoord[1]);
                    gl.normal(v.normal[0], v.normal[1], v.normal[2]);
                    gl.vertex(v.position[0], v.position[1], v.position[2]);
                }
            }
            gl.end();
        }
    }
    gl.popMatrix();
    gl.endList();
}

} // namespace pitwright
