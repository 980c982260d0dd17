/*
 * Serves a fixed list of languages, filled once at construction, to QML through named roles. The
 * current language is kept apart from the rows, and `data` compares each row with it, so moving
 * the mark needs no change to the list itself.
 */
#include "features/language/language_option_list_model.h"

LanguageOptionListModel::LanguageOptionListModel(QObject* parent)
    : QAbstractListModel(parent), _options(app_locale::all()) {}

int LanguageOptionListModel::rowCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : int(_options.size());
}

QVariant LanguageOptionListModel::data(const QModelIndex& index, int role) const {
    // Keeps `at` below from being reached with a row outside the list.
    if (!checkIndex(index, CheckIndexOption::IndexIsValid | CheckIndexOption::ParentIsInvalid)) {
        return {};
    }
    const AppLocaleOption option = _options.at(index.row());
    switch (role) {
    case OptionRole:
        // A plain number: the flag element and the view model's select take the index.
        return int(option);
    case NativeNameRole: return app_locale::nativeName(option);
    case EnglishNameRole: return app_locale::englishName(option);
    case CurrentRole: return option == _current;
    default: return {};
    }
}

QHash<int, QByteArray> LanguageOptionListModel::roleNames() const {
    return {{OptionRole, "option"},
            {NativeNameRole, "nativeName"},
            {EnglishNameRole, "englishName"},
            {CurrentRole, "isCurrent"}};
}

void LanguageOptionListModel::setCurrent(AppLocaleOption option) {
    if (option == _current) {
        return;
    }
    const QModelIndex previous = indexOf(_current);
    // Set between the two signals' preparation and their emission: views read `data` again when
    // told, and both rows must already compare with the new value.
    _current = option;
    const QList<int> roles{CurrentRole};
    emit dataChanged(previous, previous, roles);
    const QModelIndex now = indexOf(_current);
    emit dataChanged(now, now, roles);
}

QModelIndex LanguageOptionListModel::indexOf(AppLocaleOption option) const {
    // An option missing from the list gives row -1, for which `index` returns an invalid index.
    return index(int(_options.indexOf(option)));
}
