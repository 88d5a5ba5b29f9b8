// The form: every field of the editor window as the text the user sees, with
// its enabled state and mark, the window state around it, and the rules that
// run when a field changes. The window shows it and forwards what the user
// does; pitwright-cli --field drives the same functions headless.
#pragma once

#include "editor/form_fields.h"
#include "editor/group_defaults.h"
#include "game/editor.h"
#include "game/import_apply.h"
#include "preview/preview_state.h"

#include <array>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

namespace pitwright {

// The conversion messages of a text that is not a number.
// "'%s' n'est pas une valeur entière correcte"
std::string notWholeNumberMessage(const std::string& text);
// "'%s' n'est pas une valeur en virgule flottante correcte"
std::string notDecimalMessage(const std::string& text);

enum class FieldMark {
    None,
    Changed, // a driver value changed by the user or a bulk change: shown red
    Invalid  // a text the field's conversion refuses: `why` says so
};

struct FieldState {
    std::string text;
    bool enabled = true;
    FieldMark mark = FieldMark::None;
    std::string why; // for Invalid: the conversion message
    // Lists (LMDSlot, LMDF1Year, LMDTeam1, ...): the items and the chosen
    // index, -1 for none; `text` is then the chosen item's text.
    std::vector<std::string> items;
    int index = -1;
    // Up-downs (UpDown n) and check boxes (SW...): the position, 0/1 for checks.
    int position = 0;
    // Swatches (PanelAC/PanelRC): 0x00RRGGBB.
    std::uint32_t colour = 0;

    friend bool operator==(const FieldState&, const FieldState&) = default;
};

// How the window learns what changed; never a Qt signal.
class FormObserver {
public:
    virtual ~FormObserver() = default;
    virtual void fieldChanged(const std::string& name) = 0;
    // Window state: camera code, highlights, captions, status, calculator.
    virtual void stateChanged() = 0;
    // The preview wants a new picture; the window coalesces these to one a turn.
    virtual void redrawWanted() = 0;
    // A carshape change found textures the archive lacks: show their list.
    virtual void missingTexturesWanted() {}
};

// Which caption or button is highlighted, for the window to colour.
struct Highlights {
    int quickCamera = 0;               // button 0..14 shown current
    std::array<bool, 14> cameraRows{}; // the 14 row captions, in the camera-row highlight's order
    std::array<bool, kTeamCount> teams{}; // the team highlight: the previewed team
};

class Form {
public:
    explicit Form(Editor& editor);
    ~Form();

    Editor& editor() { return m_editor; }
    const Editor& editor() const { return m_editor; }

    void addObserver(FormObserver* observer);
    void removeObserver(FormObserver* observer);

    // --- Fields -----------------------------------------------------------
    const FieldState& field(const std::string& name) const; // throws std::out_of_range
    const std::string& text(const std::string& name) const { return field(name).text; }
    bool hasField(const std::string& name) const;

    // A person edits the field: the text replaces its contents (typed or
    // pasted, no key filter) and the field's change rule runs, as settled.
    // One undo step per edit; successive edits of one field while typing
    // merge into one step (see beginEdit/endEdit).
    void setText(const std::string& name, const std::string& text);
    // A press of the mouse in a field (focus, last camera field, drag start
    // values); returns false when the press starts no drag.
    bool press(const std::string& name);
    // The field's click rule (change2, LMDChangeHelmet, ChangeSW, swatches,
    // team captions, row captions Panel25/14/32/67/15..24).
    void click(const std::string& name);
    void doubleClick(const std::string& name);               // EditColor on swatches
    void setPosition(const std::string& name, int position); // UpDown n, SW checks
    void choose(const std::string& name, int index);         // lists

    // --- Window state -----------------------------------------------------
    const PreviewState& preview() const { return m_preview; }
    PreviewState& previewForPicture() { return m_preview; } // the picture clears reload flags
    int cameraCode() const { return m_preview.cameraCode; }
    int previewedTeam() const { return m_preview.previewedTeam; }
    ChaseSide chaseSide() const { return m_preview.chaseSide; }
    const std::string& lastCameraField() const { return m_lastCameraField; }
    const Highlights& highlights() const { return m_highlights; }
    bool calculatorShown() const { return m_calculatorShown; }
    bool calculatorWide() const { return m_calculatorWide; } // FSData's current value
    const std::string& status() const { return m_status; }
    std::string switchCaption() const; // "Rear Cam" / "Front Cam"
    std::string perfsButtonCaption() const;
    int settledCount() const { return m_editor.settledCount; }

    // --- Commands of the window -------------------------------------------
    // Before Import All or closing: with edits not yet applied, asks the user
    // (Yes/Cancel) whether to drop them; true when there is nothing to lose
    // or the user said Yes.
    bool confirmDiscardEdits();
    // "Restore Original Files": asks (edits not applied, then the restore's
    // own confirmation), puts the kept originals back and imports anew.
    // Returns true when files were restored.
    bool restoreOriginalFiles();
    // The missing-texture dialog should open (a texture check asked for it).
    void missingTexturesWanted();
    // What closing the window keeps: the six virtual-camera texts as typed,
    // the ratio text and the chosen season order.
    void saveSettingsOnClose();
    ImportResult importAll();
    // Refuses (message, nothing written) while any field is Invalid, or after
    // an Import All that did not complete.
    bool applyAll();
    void defaultButton(const std::string& buttonName); // DefaultButton, LMDButton5, ...
    void defaultAll();
    // The "Apply" of the drivers' change row: adds the amount to the chosen
    // values of every driver as one step. The entries show the plain sums,
    // negative ones too, while the data keep their low 16 bits. False when
    // nothing was changed (empty amount, "-", or a text that is no integer).
    bool changeDrivers(DriverItem item, DriverEvent event, const std::string& amount);
    // The same with the item, session and amount the row's fields hold.
    bool changeDriversClick();
    void quickCamera(int button); // LMDButtonPanel1ButtonClick
    void switchClick();           // SwitchClick
    void perfsButtonClick();      // calculator toggle
    void pageChanged(int page);   // OngletsChange
    int page() const;
    void carRefresh(int team); // CarRefresh
    void pictureDrawn();       // a picture adds one to SettledCount

    // Runs an operation of the core on the editor's data as one bulk change:
    // the fields are collected first (a text that does not convert refuses
    // it with its message), SettledCount is 0 while it runs, every field
    // whose value it changed is refilled, and the whole is one undo step.
    // `followUp` runs after SettledCount is back at 1 (CarRefresh and the
    // like) and belongs to the same undo step; the status the operation set
    // is kept over it. `what` names the step for an Undo menu.
    bool bulk(const std::string& what, const std::function<void()>& operation,
              const std::function<void()>& followUp = {});
    // The name of the step undo() or redo() would take back or do again.
    std::string undoName() const;
    std::string redoName() const;

    // --- Drags (mouse editing) --------------------------------------------
    void dragMove(int dx, int dy);                // since the press, in pixels
    void dragEnd();                               // one undo step per drag
    bool viewPress(int button, int previewWidth); // 0 left, 1 right, 2 middle
    void viewMove(int dx, int dy);
    void viewRelease();

    // --- Undo ---------------------------------------------------------------
    bool canUndo() const;
    bool canRedo() const;
    void undo();
    void redo();
    // After an operation that changed a game file for good (a carshape
    // deleted, another car archive): earlier steps would bring back slots
    // naming carshapes the archive no longer holds, so none can be undone.
    void dropUndoHistory();
    // Edits since the last completed Import All or Apply All.
    bool hasUnappliedEdits() const;
    // Whether the last Import All completed (Apply All refuses otherwise).
    bool importComplete() const { return m_importComplete; }

    // Fills every field from the editor's data (Import All's showing steps).
    // Choosers that hold no data (team operation, change item, ...) go back
    // to their first entries.
    void fill();
    // Collects every field into the editor's data; throws ConversionError
    // naming the first text that does not convert, and then keeps nothing.
    // With skipInvalid, fields marked Invalid are left out instead.
    void collect(bool skipInvalid = false);

    struct Impl; // the form's inside, editor/form_impl.h

private:
    // The game holds what the fields show: the present step is the applied one.
    void markApplied();
    Editor& m_editor;
    PreviewState m_preview;
    Highlights m_highlights;
    std::string m_lastCameraField = "LMDEdit105";
    std::string m_status;
    bool m_calculatorShown = false;
    bool m_calculatorWide = false;
    bool m_importComplete = false;
    std::unique_ptr<Impl> m_impl;
};

struct ConversionError : std::runtime_error {
    ConversionError(std::string field, const std::string& message)
        : std::runtime_error(message), field(std::move(field)) {}
    std::string field;
};

} // namespace pitwright
