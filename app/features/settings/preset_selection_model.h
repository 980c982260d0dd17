#pragma once

#include <QAbstractListModel>
#include <QQmlEngine>
#include <QStringList>
#include <QVariantList>

// The choice of presets to back up: one row per offered preset (its name and whether it is
// ticked), "Select All", and the ticked ids in the order they were ticked.
class PresetSelectionModel : public QAbstractListModel {
    Q_OBJECT
    QML_ELEMENT
    // Each a map of "id" and "name"; setting it starts a fresh choice.
    Q_PROPERTY(QVariantList presets READ presets WRITE setPresets NOTIFY presetsChanged)
    Q_PROPERTY(bool selectAll READ selectAll WRITE setSelectAll NOTIFY selectionChanged)
    Q_PROPERTY(QStringList selectedIds READ selectedIds NOTIFY selectionChanged)
    Q_PROPERTY(int selectedCount READ selectedCount NOTIFY selectionChanged)

public:
    enum Role { NameRole = Qt::UserRole + 1, CheckedRole };

    explicit PresetSelectionModel(QObject* parent = nullptr);

    int rowCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    QHash<int, QByteArray> roleNames() const override;

    QVariantList presets() const { return _presets; }
    void setPresets(const QVariantList& presets);
    bool selectAll() const { return _selectAll; }
    // On: every preset is ticked; off: none is.
    void setSelectAll(bool on);
    QStringList selectedIds() const { return _selected; }
    int selectedCount() const { return int(_selected.size()); }

    Q_INVOKABLE void setChecked(int row, bool checked);

signals:
    void presetsChanged();
    void selectionChanged();

private:
    QString idAt(int row) const;
    void tellAllRowsChanged();

    QVariantList _presets;
    QStringList _selected;
    bool _selectAll = false;
};
