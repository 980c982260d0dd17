import QtQuick

// A dialog, sheet or menu made from the object declared inside it when it is first asked for,
// in `container`, so that a screen's first frame does not wait for what the user may never
// open. Bindings and handlers inside the declaration see the file they are written in, as an
// object declared in place would.
QtObject {
    required property Item container
    default property Component component

    property QtObject _object: null

    // The object, made on the first call and the same on every later one.
    function made() {
        if (!_object)
            _object = component.createObject(container)
        return _object
    }
}
