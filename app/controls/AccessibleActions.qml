pragma Singleton
import QtQuick

// What our controls do when assistive technology presses or toggles them. Qt 6.4 leaves the
// press of a button unanswered and toggles a check box or switch by setting `checked` behind its
// handlers' back, so every control answers these actions itself, exactly as a click would. Enter
// on a focused control does the same: Qt presses buttons only with Space on Linux, while on a
// desktop Enter presses the focused button too.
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
    // Enter on a focused control: one click a press, none for the key's repeats.
    function clickByKey(control, event) {
        if (!event.isAutoRepeat)
            click(control)
    }
}
