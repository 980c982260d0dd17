#pragma once

#include "core/localization/app_locale.h"
#include "features/language/language_option_list_model.h"
#include "state/app_locale_notifier.h"

#include <QObject>
#include <QPointer>
#include <QQmlEngine>

#include <qcoro/qcorotask.h>

// The language screen: the eight languages as cards, the current one followed from the language
// holder, the grid's columns for the width it has, and the two actions. A card tap sets the
// language at once; on the first start it leaves the setup unconfirmed, which only "Continue"
// confirms. In the settings every tap confirms it (it was confirmed already).
class LanguageSelectionViewModel : public QObject {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(AppLocaleNotifier* localeHolder READ localeHolder WRITE setLocaleHolder NOTIFY localeHolderChanged)
    Q_PROPERTY(bool isFirstRun READ isFirstRun WRITE setFirstRun NOTIFY isFirstRunChanged)
    Q_PROPERTY(LanguageOptionListModel* options READ options CONSTANT)
    Q_PROPERTY(AppLocaleOptionEnum::AppLocaleOption current READ current NOTIFY currentChanged)
    // The width the grid of cards has; the page sets it, the columns and card width follow.
    Q_PROPERTY(double gridWidth READ gridWidth WRITE setGridWidth NOTIFY layoutChanged)
    Q_PROPERTY(int columns READ columns NOTIFY layoutChanged)
    Q_PROPERTY(double cardWidth READ cardWidth NOTIFY layoutChanged)
    Q_PROPERTY(double cardSpacing READ cardSpacing CONSTANT)
public:
    explicit LanguageSelectionViewModel(QObject* parent = nullptr);
    LanguageSelectionViewModel(AppLocaleNotifier& localeHolder, bool isFirstRun, QObject* parent = nullptr);

    // Three columns from 680 of width, two from 440, else one.
    static int columnsFor(double width);
    // The columns share the width less the spaces between them, each a whole number of pixels
    // so that a full row never overflows the width by a rounding error.
    static double cardWidthFor(double width);
    static constexpr double cardSpacing() { return 12; }

    AppLocaleNotifier* localeHolder() const { return _localeHolder; }
    void setLocaleHolder(AppLocaleNotifier* holder);
    bool isFirstRun() const { return _isFirstRun; }
    void setFirstRun(bool isFirstRun);
    LanguageOptionListModel* options() { return &_options; }
    AppLocaleOption current() const { return _options.current(); }
    double gridWidth() const { return _gridWidth; }
    void setGridWidth(double width);
    int columns() const { return columnsFor(_gridWidth); }
    double cardWidth() const { return cardWidthFor(_gridWidth); }

    // Makes `option` the interface language at once and stores it in the background.
    Q_INVOKABLE void select(AppLocaleOptionEnum::AppLocaleOption option);
    // First start: stores the current language and confirms the setup, then emits `continued`
    // (also when storing failed: the language stays in effect for this run and the log has the
    // failure). The page hands over once: a second press, a double click, is ignored.
    Q_INVOKABLE void continueFirstRun();

signals:
    void localeHolderChanged();
    void isFirstRunChanged();
    void currentChanged();
    void layoutChanged();
    void continued();

private:
    void followHolder();
    QCoro::Task<> storeAndContinue();

    QPointer<AppLocaleNotifier> _localeHolder;
    bool _isFirstRun = false;
    bool _handedOver = false;
    double _gridWidth = 0;
    LanguageOptionListModel _options;
};
