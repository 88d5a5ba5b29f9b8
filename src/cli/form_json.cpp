/*
 * Builds the JSON for dump --form. Each field named by formFields is stored with its text, and
 * fields marked invalid also get their reasons in a separate "invalid" object. The form's camera,
 * team, page and calculator state, the highlights and the status line are added, and previewToJson
 * nests what the preview is handed.
 */
#include "form_json.h"

#include "app/text_encoding.h"

namespace pitwright::cli {

namespace {

const char* sideName(ChaseSide side) {
    // Any side other than Front is written as "Rear".
    return side == ChaseSide::Front ? "Front" : "Rear";
}

Json previewToJson(const PreviewState& p) {
    Json wheels = Json::array();
    // Each wheel becomes a three-number array, so "wheels" is an array of triples.
    for (const auto& w : p.wheels)
        wheels.push_back({w[0], w[1], w[2]});
    return {
        {"previewed_team", p.previewedTeam},
        {"camera_code", p.cameraCode},
        {"chase_side", sideName(p.chaseSide)},
        {"wheels", wheels},
        {"helmet", {p.hy, p.hz}},
        {"external_wheel", {p.ey, p.ez}},
        {"tcam", {p.ty, p.tz}},
        {"cockpit_wheel", {p.cockpitWheel[0], p.cockpitWheel[1], p.cockpitWheel[2]}},
        {"dashboard", {p.dashboard[0], p.dashboard[1], p.dashboard[2]}},
        {"rim_colour", {p.rimColour[0], p.rimColour[1], p.rimColour[2], p.rimColour[3]}},
        {"arm_colour", {p.armColour[0], p.armColour[1], p.armColour[2], p.armColour[3]}},
        {"tyre_brand", p.tyreBrand},
        {"carshape", cp1252ToUtf8(p.carshape)},
        {"last_carshape", p.lastCarshape},
        {"cockpit_view", p.cockpitView},
        {"reload_wheels", p.reloadWheels},
        {"reload_body", p.reloadBody},
        {"reload_dashboard", p.reloadDashboard},
    };
}

} // namespace

Json formToJson(const Form& form) {
    Json fields = Json::object();
    Json invalid = Json::object();
    for (const FieldInfo& info : formFields()) {
        const FieldState& f = form.field(info.name);
        // Texts hold the game's Windows-1252 bytes; JSON is Unicode.
        fields[info.name] = cp1252ToUtf8(f.text);
        // Only fields marked Invalid get an entry, so a field's absence from "invalid" means its
        // text converted.
        if (f.mark == FieldMark::Invalid)
            invalid[info.name] = terminalText(f.why); // our UTF-8 around the 8-bit text
    }
    const Highlights& h = form.highlights();
    Json out = {
        {"fields", fields},
        {"camera_code", form.cameraCode()},
        {"previewed_team", form.previewedTeam()},
        {"chase_side", sideName(form.chaseSide())},
        {"last_camera_field", form.lastCameraField()},
        {"quick_camera", h.quickCamera},
        // The 14 row captions of the Cameras page, in the order the window
        // keeps them, and the teams whose captions show the previewed team.
        {"camera_row_highlights", h.cameraRows},
        {"team_highlights", h.teams},
        {"page", form.page()},
        {"calculator_shown", form.calculatorShown()},
        {"calculator_wide", form.calculatorWide()},
        {"status", terminalText(form.status())},
        {"preview", previewToJson(form.preview())},
    };
    // The key is left out entirely when no field is invalid, not written as an empty object.
    if (!invalid.empty())
        out["invalid"] = invalid;
    return out;
}

} // namespace pitwright::cli
