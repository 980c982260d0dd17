#pragma once

#include "core/localization/app_locale.h"

#include <QAbstractListModel>
#include <QQmlEngine>

// The eight interface languages as rows, in the order of the language cards, each with its own
// name, its English name and whether it is the current language. A change of the current
// language changes the two rows concerned, never the whole list.
class LanguageOptionListModel : public QAbstractListModel {
    Q_OBJECT
    QML_ANONYMOUS
public:
    enum Role { OptionRole = Qt::UserRole + 1, NativeNameRole, EnglishNameRole, CurrentRole };

    explicit LanguageOptionListModel(QObject* parent = nullptr);

    int rowCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    QHash<int, QByteArray> roleNames() const override;

    AppLocaleOption current() const { return _current; }
    void setCurrent(AppLocaleOption option);

private:
    QModelIndex indexOf(AppLocaleOption option) const;

    const QList<AppLocaleOption> _options;
    AppLocaleOption _current = AppLocaleOption::english;
};
