pragma Singleton
import QtQuick

// What our controls do when assistive technology presses or toggles them. Qt 6.4 leaves the
// press of a button unanswered and toggles a check box or switch by setting `checked` behind its
// handlers' back, so every control answers these actions itself, exactly as a click would.
QtObject {
    // A click on `control` (a Qt Quick Templates button of any kind): nothing while it is
    // disabled; a checkable control changes its state first (a checked one of an exclusive group
    // stays checked) and reports the change, then the control reports the click.
    function click(control) {
        if (!control.enabled)
            return
        if (control.checkable && !(control.checked && control.autoExclusive)) {
            control.toggle()
            control.toggled()
        }
        control.clicked()
    }
}
