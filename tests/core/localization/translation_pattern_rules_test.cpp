// The rules for texts built around a count, a name, a version or a detail: each rule in each
// language, in rule order, with its captures kept exactly as matched.

#include "core/localization/app_locale.h"
#include "core/localization/app_localizations.h"
#include "support/qt_printing.h"

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

namespace {

// One generated text with its expected result in each translated language. English has no column,
// since its result is the input itself. The languages are tied to the strings by position alone,
// so two strings in the wrong order still compile and show up only as failures in those two
// languages. A row with too few strings compiles as well: the remaining elements become empty
// QStrings, which then fail against the real translations. Too many strings are a compile error.
struct RuleCase {
    // The finished text as the program would show it, with its numbers and names already filled
    // in, not a template with placeholders. The rule has to find the variable parts by itself: in
    // "Preparing yt-dlp • 45%" it takes out "yt-dlp" and "45" and puts both into "yt-dlp wird
    // vorbereitet • 45 %". This field serves as the input in both tests, as the expected value in
    // the English one, and as the label of a failing row in the other.
    QString english;
    // The index is the position of the language in app_locale::all() once English is taken out.
    // For "Download cover", index 0 is the Persian text, index 4 is "Cover herunterladen" and
    // index 6 is "下载封面". The size is fixed at 7, so adding a language means raising it and adding
    // a string to every row, at the position the new language has in all(). Changing the order of
    // all() means reordering every row.
    std::array<QString, 7> translations;  // fa, ar, es, fr, de, ru, zh
};

// Rule by rule (the number in front), a text each rule decides and what it gives in each language.
// The colour-source rule translates its name ("Default" is a table key); rule 39 swaps in the
// action's own translation; rule 47 translates the notice in front, and a captured size that
// looks like a marker stays as it is (rule 51); right-to-left languages isolate the left-to-right
// parts of a composed line (rules 50, 51, 58-60).
const QList<RuleCase>& ruleCases() {
    // Built on the first call and then shared by both tests, so it must stay unchanged. The sample
    // values are picked to expose careless matching. "Work (2) Ω" has brackets, a digit and a
    // letter outside ASCII, and "Night 5" ends in a digit that is no count. "Follows Studio 54
    // color source" keeps its name because "Studio 54" is no table key, while "Default" in the row
    // before it is translated. "History" in "Could not read History: Permission denied" stays as
    // it is although it is a table key, because there it names a file.
    static const QList<RuleCase> cases{
        // 1
        {u"Download cover"_s,
         {u"دانلود کاور"_s, u"تنزيل الغلاف"_s, u"Descargar portada"_s, u"Télécharger la couverture"_s,
          u"Cover herunterladen"_s, u"Скачать обложку"_s, u"下载封面"_s}},
        // 2
        {u"Choose subtitles"_s,
         {u"انتخاب زیرنویس\u200Cها"_s, u"اختيار الترجمات"_s, u"Elegir subtítulos"_s, u"Choisir les sous-titres"_s,
          u"Untertitel auswählen"_s, u"Выбрать субтитры"_s, u"选择字幕"_s}},
        // 3
        {u"Cover · On"_s,
         {u"کاور · روشن"_s, u"الغلاف · مفعّل"_s, u"Portada · activada"_s, u"Couverture · activée"_s, u"Cover · An"_s,
          u"Обложка · вкл."_s, u"封面 · 开启"_s}},
        // 4
        {u"Subtitles · 12"_s,
         {u"زیرنویس\u200Cها · 12"_s, u"الترجمات · 12"_s, u"Subtítulos · 12"_s, u"Sous-titres · 12"_s,
          u"Untertitel · 12"_s, u"Субтитры · 12"_s, u"字幕 · 12"_s}},
        // 5
        {u"Embed subtitles · On"_s,
         {u"جاسازی زیرنویس · روشن"_s, u"تضمين الترجمة · مفعّل"_s, u"Subtítulos incrustados · activados"_s,
          u"Sous-titres intégrés · activés"_s, u"Untertitel einbetten · An"_s, u"Субтитры · встроены"_s,
          u"嵌入字幕 · 开启"_s}},
        // 6
        {u"3 completed downloads"_s,
         {u"3 دانلود تکمیل\u200Cشده"_s, u"3 تنزيلات مكتملة"_s, u"3 descargas completadas"_s,
          u"3 téléchargements terminés"_s, u"3 abgeschlossene Downloads"_s, u"Завершено загрузок: 3"_s,
          u"3 个下载已完成"_s}},
        // 6
        {u"1 completed download"_s,
         {u"1 دانلود تکمیل\u200Cشده"_s, u"1 تنزيلات مكتملة"_s, u"1 descargas completadas"_s,
          u"1 téléchargements terminés"_s, u"1 abgeschlossene Downloads"_s, u"Завершено загрузок: 1"_s,
          u"1 个下载已完成"_s}},
        // 7
        {u"1 download removed."_s,
         {u"1 دانلود حذف شد."_s, u"تمت إزالة 1 من التنزيلات."_s, u"Se eliminaron 1 descargas."_s,
          u"1 téléchargements supprimés."_s, u"1 Downloads entfernt."_s, u"Удалено загрузок: 1."_s,
          u"已移除 1 个下载。"_s}},
        // 7
        {u"25 downloads removed."_s,
         {u"25 دانلود حذف شد."_s, u"تمت إزالة 25 من التنزيلات."_s, u"Se eliminaron 25 descargas."_s,
          u"25 téléchargements supprimés."_s, u"25 Downloads entfernt."_s, u"Удалено загрузок: 25."_s,
          u"已移除 25 个下载。"_s}},
        // 8
        {u"1 result"_s,
         {u"1 نتیجه"_s, u"1 نتيجة"_s, u"1 resultados"_s, u"1 résultats"_s, u"1 Ergebnisse"_s, u"1 результатов"_s,
          u"1 个结果"_s}},
        // 8
        {u"240 results"_s,
         {u"240 نتیجه"_s, u"240 نتيجة"_s, u"240 resultados"_s, u"240 résultats"_s, u"240 Ergebnisse"_s,
          u"240 результатов"_s, u"240 个结果"_s}},
        // 9
        {u"Follows Default color source"_s,
         {u"از رنگ پیش\u200Cفرض پیروی می\u200Cکند"_s, u"يتبع مصدر اللون افتراضي"_s,
          u"Sigue la fuente de color Predeterminada"_s, u"Suit la source de couleur Par défaut"_s,
          u"Verwendet die Farbquelle Standard"_s, u"Использует источник цвета По умолчанию"_s,
          u"跟随 默认 颜色来源"_s}},
        // 9
        {u"Follows Studio 54 color source"_s,
         {u"از رنگ Studio 54 پیروی می\u200Cکند"_s, u"يتبع مصدر اللون Studio 54"_s,
          u"Sigue la fuente de color Studio 54"_s, u"Suit la source de couleur Studio 54"_s,
          u"Verwendet die Farbquelle Studio 54"_s, u"Использует источник цвета Studio 54"_s,
          u"跟随 Studio 54 颜色来源"_s}},
        // 10
        {u"Work (2) Ω is active"_s,
         {u"Work (2) Ω فعال است"_s, u"Work (2) Ω نشط"_s, u"Work (2) Ω está activa"_s, u"Work (2) Ω est actif"_s,
          u"Work (2) Ω ist aktiv"_s, u"Work (2) Ω активен"_s, u"Work (2) Ω 已启用"_s}},
        // 11
        {u"Version 2024.12.06 is available"_s,
         {u"نسخهٔ 2024.12.06 موجود است"_s, u"الإصدار 2024.12.06 متاح"_s, u"La versión 2024.12.06 está disponible"_s,
          u"La version 2024.12.06 est disponible"_s, u"Version 2024.12.06 ist verfügbar"_s,
          u"Доступна версия 2024.12.06"_s, u"版本 2024.12.06 可用"_s}},
        // 12
        {u"Version 2024.12.06 is ready"_s,
         {u"نسخهٔ 2024.12.06 آماده است"_s, u"الإصدار 2024.12.06 جاهز"_s, u"La versión 2024.12.06 está lista"_s,
          u"La version 2024.12.06 est prête"_s, u"Version 2024.12.06 ist bereit"_s, u"Версия 2024.12.06 готова"_s,
          u"版本 2024.12.06 已准备好"_s}},
        // 13
        {u"Downloading version 1.4.0-beta.2…"_s,
         {u"در حال دانلود نسخهٔ 1.4.0-beta.2…"_s, u"جارٍ تنزيل الإصدار 1.4.0-beta.2…"_s,
          u"Descargando la versión 1.4.0-beta.2…"_s, u"Téléchargement de la version 1.4.0-beta.2…"_s,
          u"Version 1.4.0-beta.2 wird heruntergeladen…"_s, u"Загрузка версии 1.4.0-beta.2…"_s,
          u"正在下载版本 1.4.0-beta.2…"_s}},
        // 14
        {u"Installed version: 2025.01.15"_s,
         {u"نسخهٔ نصب\u200Cشده: 2025.01.15"_s, u"الإصدار المثبّت: 2025.01.15"_s, u"Versión instalada: 2025.01.15"_s,
          u"Version installée : 2025.01.15"_s, u"Installierte Version: 2025.01.15"_s,
          u"Установленная версия: 2025.01.15"_s, u"已安装版本：2025.01.15"_s}},
        // 15
        {u"42% downloaded"_s,
         {u"42٪ دانلود شده"_s, u"تم تنزيل 42٪"_s, u"42 % descargado"_s, u"42 % téléchargé"_s, u"42 % heruntergeladen"_s,
          u"Загружено 42 %"_s, u"已下载 42%"_s}},
        // 16
        {u"5 selected"_s,
         {u"5 مورد انتخاب\u200Cشده"_s, u"تم تحديد 5"_s, u"5 seleccionados"_s, u"5 sélectionnés"_s, u"5 ausgewählt"_s,
          u"Выбрано: 5"_s, u"已选择 5 项"_s}},
        // 17
        {u"2 accounts saved"_s,
         {u"2 حساب ذخیره شده است"_s, u"تم حفظ 2 حسابات"_s, u"2 cuentas guardadas"_s, u"2 comptes enregistrés"_s,
          u"2 Konten gespeichert"_s, u"Сохранено аккаунтов: 2"_s, u"已保存 2 个账号"_s}},
        // 18
        {u"Tavrane 1.3.0 is ready"_s,
         {u"نسخهٔ 1.3.0 از Tavrane آماده است"_s, u"إصدار Tavrane 1.3.0 جاهز"_s, u"Tavrane 1.3.0 está listo"_s,
          u"Tavrane 1.3.0 est prêt"_s, u"Tavrane 1.3.0 ist bereit"_s, u"Tavrane 1.3.0 готов"_s,
          u"Tavrane 1.3.0 已就绪"_s}},
        // 18
        {u"Tavrane 1.3.0 is available"_s,
         {u"نسخهٔ 1.3.0 از Tavrane موجود است"_s, u"إصدار Tavrane 1.3.0 متاح"_s, u"Tavrane 1.3.0 está disponible"_s,
          u"Tavrane 1.3.0 est disponible"_s, u"Tavrane 1.3.0 ist verfügbar"_s, u"Доступен Tavrane 1.3.0"_s,
          u"Tavrane 1.3.0 可用"_s}},
        // 19
        {u"5 downloads failed"_s,
         {u"5 دانلود ناموفق بود"_s, u"فشل 5 من التنزيلات"_s, u"Fallaron 5 descargas"_s,
          u"5 téléchargements ont échoué"_s, u"5 Downloads fehlgeschlagen"_s, u"Не удалось загрузок: 5"_s,
          u"5 个下载失败"_s}},
        // 20
        {u"3 downloads are ready"_s,
         {u"3 دانلود آماده است"_s, u"3 تنزيلات جاهزة"_s, u"3 descargas están listas"_s,
          u"3 téléchargements sont prêts"_s, u"3 Downloads sind bereit"_s, u"Готово загрузок: 3"_s,
          u"3 个下载已就绪"_s}},
        // 21
        {u"4 downloads started"_s,
         {u"4 دانلود آغاز شد"_s, u"بدأ 4 من التنزيلات"_s, u"Se iniciaron 4 descargas"_s,
          u"4 téléchargements ont démarré"_s, u"4 Downloads gestartet"_s, u"Запущено загрузок: 4"_s,
          u"已开始 4 个下载"_s}},
        // 22
        {u"6 downloads were cancelled."_s,
         {u"6 دانلود لغو شد."_s, u"تم إلغاء 6 من التنزيلات."_s, u"Se cancelaron 6 descargas."_s,
          u"6 téléchargements ont été annulés."_s, u"6 Downloads wurden abgebrochen."_s, u"Отменено загрузок: 6."_s,
          u"已取消 6 个下载。"_s}},
        // 23
        {u"7 downloads added."_s,
         {u"7 دانلود افزوده شد."_s, u"تمت إضافة 7 من التنزيلات."_s, u"Se añadieron 7 descargas."_s,
          u"7 téléchargements ajoutés."_s, u"7 Downloads hinzugefügt."_s, u"Добавлено загрузок: 7."_s,
          u"已添加 7 个下载。"_s}},
        // 23
        {u"1 download added."_s,
         {u"1 دانلود افزوده شد."_s, u"تمت إضافة 1 من التنزيلات."_s, u"Se añadieron 1 descargas."_s,
          u"1 téléchargements ajoutés."_s, u"1 Downloads hinzugefügt."_s, u"Добавлено загрузок: 1."_s,
          u"已添加 1 个下载。"_s}},
        // 24
        {u"8 downloads added to the queue."_s,
         {u"8 دانلود به صف افزوده شد."_s, u"تمت إضافة 8 من التنزيلات إلى القائمة."_s,
          u"Se añadieron 8 descargas a la cola."_s, u"8 téléchargements ajoutés à la file."_s,
          u"8 Downloads zur Warteschlange hinzugefügt."_s, u"Добавлено в очередь загрузок: 8."_s,
          u"已将 8 个下载加入队列。"_s}},
        // 25
        {u"9 active downloads cancelled."_s,
         {u"9 دانلود فعال لغو شد."_s, u"تم إلغاء 9 من التنزيلات النشطة."_s, u"Se cancelaron 9 descargas activas."_s,
          u"9 téléchargements actifs ont été annulés."_s, u"9 aktive Downloads wurden abgebrochen."_s,
          u"Отменено активных загрузок: 9."_s, u"已取消 9 个活动下载。"_s}},
        // 26
        {u"Continue with 11"_s,
         {u"ادامه با 11 پیوند"_s, u"المتابعة مع 11"_s, u"Continuar con 11"_s, u"Continuer avec 11"_s,
          u"Mit 11 fortfahren"_s, u"Продолжить: 11"_s, u"继续处理 11 项"_s}},
        // 27
        {u"Preparing yt-dlp • 45%"_s,
         {u"در حال آماده\u200Cسازی yt-dlp • 45٪"_s, u"جارٍ تجهيز yt-dlp • 45٪"_s, u"Preparando yt-dlp • 45 %"_s,
          u"Préparation de yt-dlp • 45 %"_s, u"yt-dlp wird vorbereitet • 45 %"_s, u"Подготовка yt-dlp • 45 %"_s,
          u"正在准备 yt-dlp • 45%"_s}},
        // 27
        {u"Preparing FFmpeg • 7%"_s,
         {u"در حال آماده\u200Cسازی FFmpeg • 7٪"_s, u"جارٍ تجهيز FFmpeg • 7٪"_s, u"Preparando FFmpeg • 7 %"_s,
          u"Préparation de FFmpeg • 7 %"_s, u"FFmpeg wird vorbereitet • 7 %"_s, u"Подготовка FFmpeg • 7 %"_s,
          u"正在准备 FFmpeg • 7%"_s}},
        // 28
        {u"Work (2) Ω is active. Retry the YouTube link."_s,
         {u"Work (2) Ω فعال است؛ پیوند یوتیوب را دوباره امتحان کنید."_s, u"Work (2) Ω نشط؛ أعد محاولة رابط YouTube."_s,
          u"Work (2) Ω está activo. Vuelve a probar el enlace de YouTube."_s,
          u"Work (2) Ω est actif. Réessayez le lien YouTube."_s,
          u"Work (2) Ω ist aktiv. Versuchen Sie den YouTube-Link erneut."_s,
          u"Work (2) Ω активен. Повторите ссылку YouTube."_s, u"Work (2) Ω 已启用，请重试 YouTube 链接。"_s}},
        // 29
        {u"Music 2 is now the active YouTube account."_s,
         {u"Music 2 اکنون حساب فعال یوتیوب است."_s, u"Music 2 هو حساب YouTube النشط الآن."_s,
          u"Music 2 es ahora la cuenta de YouTube activa."_s, u"Music 2 est maintenant le compte YouTube actif."_s,
          u"Music 2 ist jetzt das aktive YouTube-Konto."_s, u"Music 2 теперь активный аккаунт YouTube."_s,
          u"Music 2 现为活动的 YouTube 账号。"_s}},
        // 30
        {u"Music 2 was refreshed and activated."_s,
         {u"Music 2 تازه\u200Cسازی و فعال شد."_s, u"تم تحديث Music 2 وتنشيطه."_s, u"Music 2 se actualizó y activó."_s,
          u"Music 2 a été actualisé et activé."_s, u"Music 2 wurde aktualisiert und aktiviert."_s,
          u"Music 2 обновлён и активирован."_s, u"Music 2 已刷新并启用。"_s}},
        // 31
        {u"Music 2 was removed from Tavrane."_s,
         {u"Music 2 از Tavrane حذف شد."_s, u"تمت إزالة Music 2 من Tavrane."_s, u"Music 2 se eliminó de Tavrane."_s,
          u"Music 2 a été supprimé de Tavrane."_s, u"Music 2 wurde aus Tavrane entfernt."_s,
          u"Music 2 удалён из Tavrane."_s, u"Music 2 已从 Tavrane 移除。"_s}},
        // 32
        {u"Updated from the nightly channel."_s,
         {u"از کانال nightly به\u200Cروز شد."_s, u"تم التحديث من قناة nightly."_s,
          u"Actualizado desde el canal nightly."_s, u"Mis à jour depuis le canal nightly."_s,
          u"Aus dem Kanal nightly aktualisiert."_s, u"Обновлено из канала nightly."_s, u"已从 nightly 通道更新。"_s}},
        // 33
        {u"Preset \"Night 5\" already exists."_s,
         {u"پیش\u200Cتنظیم «Night 5» از قبل وجود دارد."_s, u"الإعداد المسبق «Night 5» موجود بالفعل."_s,
          u"El preajuste «Night 5» ya existe."_s, u"Le préréglage «Night 5» existe déjà."_s,
          u"Die Voreinstellung „Night 5“ ist bereits vorhanden."_s, u"Профиль «Night 5» уже существует."_s,
          u"预设“Night 5”已存在。"_s}},
        // 34
        {u"Preset \"Night 5\" is ready to use."_s,
         {u"پیش\u200Cتنظیم «Night 5» آمادهٔ استفاده است."_s, u"الإعداد المسبق «Night 5» جاهز للاستخدام."_s,
          u"El preajuste «Night 5» está listo para usarse."_s, u"Le préréglage «Night 5» est prêt à l’emploi."_s,
          u"Die Voreinstellung „Night 5“ ist einsatzbereit."_s, u"Профиль «Night 5» готов к использованию."_s,
          u"预设“Night 5”已可使用。"_s}},
        // 35
        {u"Update available: 2025.02.01"_s,
         {u"به\u200Cروزرسانی موجود است: 2025.02.01"_s, u"يتوفر تحديث: 2025.02.01"_s,
          u"Actualización disponible: 2025.02.01"_s, u"Mise à jour disponible : 2025.02.01"_s,
          u"Update verfügbar: 2025.02.01"_s, u"Доступно обновление: 2025.02.01"_s, u"有可用更新：2025.02.01"_s}},
        // 36
        {u"Settings applied · 24 preferences · 3 presets"_s,
         {u"تنظیمات اعمال شد · 24 ترجیح · 3 پیش\u200Cتنظیم"_s, u"تم تطبيق الإعدادات · 24 تفضيلات · 3 إعدادات مسبقة"_s,
          u"Ajustes aplicados · 24 preferencias · 3 preajustes"_s,
          u"Paramètres appliqués · 24 préférences · 3 préréglages"_s,
          u"Einstellungen angewendet · 24 Voreinstellungen · 3 Profile"_s,
          u"Настройки применены · предпочтений: 24 · профилей: 3"_s, u"设置已应用 · 24 项偏好 · 3 个预设"_s}},
        // 37
        {u"Backed up 4 presets successfully."_s,
         {u"4 پیش\u200Cتنظیم با موفقیت پشتیبان\u200Cگیری شد."_s, u"تم نسخ 4 من الإعدادات المسبقة احتياطيًا بنجاح."_s,
          u"Se guardaron 4 preajustes correctamente."_s, u"4 préréglages sauvegardés avec succès."_s,
          u"4 Voreinstellungen erfolgreich gesichert."_s, u"Успешно сохранено профилей: 4."_s,
          u"已成功备份 4 个预设。"_s}},
        // 38
        {u"Restored 14 presets successfully."_s,
         {u"14 پیش\u200Cتنظیم با موفقیت بازیابی شد."_s, u"تمت استعادة 14 من الإعدادات المسبقة بنجاح."_s,
          u"Se restauraron 14 preajustes correctamente."_s, u"14 préréglages restaurés avec succès."_s,
          u"14 Voreinstellungen erfolgreich wiederhergestellt."_s, u"Успешно восстановлено профилей: 14."_s,
          u"已成功恢复 14 个预设。"_s}},
        // 39
        {u"Failed to export: disk full (28)"_s,
         {u"خروجی گرفتن ناموفق بود: disk full (28)"_s, u"فشل التصدير: disk full (28)"_s,
          u"Error al exportar: disk full (28)"_s, u"Échec de l’export : disk full (28)"_s,
          u"Export fehlgeschlagen: disk full (28)"_s, u"Не удалось: экспортировать: disk full (28)"_s,
          u"导出失败：disk full (28)"_s}},
        // 39
        {u"Failed to export logs: disk full (28)"_s,
         {u"خروجی گرفتن لاگ\u200Cها ناموفق بود: disk full (28)"_s, u"فشل تصدير السجلات: disk full (28)"_s,
          u"Error al exportar registros: disk full (28)"_s, u"Échec de l’export des journaux : disk full (28)"_s,
          u"Protokollexport fehlgeschlagen: disk full (28)"_s, u"Не удалось: экспортировать журналы: disk full (28)"_s,
          u"导出日志失败：disk full (28)"_s}},
        // 39
        {u"Failed to import: disk full (28)"_s,
         {u"وارد کردن ناموفق بود: disk full (28)"_s, u"فشل الاستيراد: disk full (28)"_s,
          u"Error al importar: disk full (28)"_s, u"Échec de l’import : disk full (28)"_s,
          u"Import fehlgeschlagen: disk full (28)"_s, u"Не удалось: импортировать: disk full (28)"_s,
          u"导入失败：disk full (28)"_s}},
        // 39
        {u"Failed to get folder path: disk full (28)"_s,
         {u"دریافت مسیر پوشه ناموفق بود: disk full (28)"_s, u"فشل جلب مسار المجلد: disk full (28)"_s,
          u"Error al obtener la ruta de la carpeta: disk full (28)"_s,
          u"Échec de la lecture du chemin du dossier : disk full (28)"_s,
          u"Lesen des Ordnerpfads fehlgeschlagen: disk full (28)"_s,
          u"Не удалось: получить путь к папке: disk full (28)"_s, u"获取文件夹路径失败：disk full (28)"_s}},
        // 39
        {u"Failed to open folder: disk full (28)"_s,
         {u"باز کردن پوشه ناموفق بود: disk full (28)"_s, u"فشل فتح المجلد: disk full (28)"_s,
          u"Error al abrir la carpeta: disk full (28)"_s, u"Échec de l’ouverture du dossier : disk full (28)"_s,
          u"Öffnen des Ordners fehlgeschlagen: disk full (28)"_s, u"Не удалось: открыть папку: disk full (28)"_s,
          u"打开文件夹失败：disk full (28)"_s}},
        // 39
        {u"Failed to reset app: disk full (28)"_s,
         {u"بازنشانی برنامه ناموفق بود: disk full (28)"_s, u"فشل إعادة ضبط التطبيق: disk full (28)"_s,
          u"Error al restablecer la aplicación: disk full (28)"_s,
          u"Échec de la réinitialisation de l’application : disk full (28)"_s,
          u"Zurücksetzen der App fehlgeschlagen: disk full (28)"_s,
          u"Не удалось: сбросить приложение: disk full (28)"_s, u"重置应用失败：disk full (28)"_s}},
        // 39
        {u"Failed to copy: disk full (28)"_s,
         {u"کپی کردن ناموفق بود: disk full (28)"_s, u"فشل النسخ: disk full (28)"_s,
          u"Error al copiar: disk full (28)"_s, u"Échec de la copie : disk full (28)"_s,
          u"Kopieren fehlgeschlagen: disk full (28)"_s, u"Не удалось: копировать: disk full (28)"_s,
          u"复制失败：disk full (28)"_s}},
        // 39
        {u"Failed to back up presets: disk full (28)"_s,
         {u"پشتیبان\u200Cگیری پیش\u200Cتنظیم\u200Cها ناموفق بود: disk full (28)"_s,
          u"فشل نسخ الإعدادات المسبقة احتياطيًا: disk full (28)"_s, u"Error al guardar los preajustes: disk full (28)"_s,
          u"Échec de la sauvegarde des préréglages : disk full (28)"_s,
          u"Sichern der Voreinstellungen fehlgeschlagen: disk full (28)"_s,
          u"Не удалось: создать резервную копию профилей: disk full (28)"_s, u"备份预设失败：disk full (28)"_s}},
        // 39
        {u"Failed to restore presets: disk full (28)"_s,
         {u"بازیابی پیش\u200Cتنظیم\u200Cها ناموفق بود: disk full (28)"_s,
          u"فشل استعادة الإعدادات المسبقة: disk full (28)"_s, u"Error al restaurar los preajustes: disk full (28)"_s,
          u"Échec de la restauration des préréglages : disk full (28)"_s,
          u"Wiederherstellen der Voreinstellungen fehlgeschlagen: disk full (28)"_s,
          u"Не удалось: восстановить профили: disk full (28)"_s, u"恢复预设失败：disk full (28)"_s}},
        // 40
        {u"Ready (3)"_s,
         {u"آماده (3)"_s, u"جاهزة (3)"_s, u"Listos (3)"_s, u"Prêts (3)"_s, u"Fertig (3)"_s, u"Готовые (3)"_s,
          u"现成 (3)"_s}},
        // 41
        {u"Video (12)"_s,
         {u"ویدیو (12)"_s, u"فيديو (12)"_s, u"Vídeo (12)"_s, u"Vidéo (12)"_s, u"Video (12)"_s, u"Видео (12)"_s,
          u"视频 (12)"_s}},
        // 42
        {u"Audio (4)"_s,
         {u"صدا (4)"_s, u"صوت (4)"_s, u"Audio (4)"_s, u"Audio (4)"_s, u"Audio (4)"_s, u"Аудио (4)"_s, u"音频 (4)"_s}},
        // 43
        {u"Subtitles (2)"_s,
         {u"زیرنویس\u200Cها (2)"_s, u"الترجمات (2)"_s, u"Subtítulos (2)"_s, u"Sous-titres (2)"_s, u"Untertitel (2)"_s,
          u"Субтитры (2)"_s, u"字幕 (2)"_s}},
        // 44
        {u"1 final file"_s,
         {u"1 فایل نهایی"_s, u"ملف نهائي واحد"_s, u"1 archivo final"_s, u"1 fichier final"_s, u"1 Enddatei"_s,
          u"1 итоговый файл"_s, u"1 个最终文件"_s}},
        // 45
        {u"3 final files"_s,
         {u"3 فایل نهایی"_s, u"الملفات النهائية: 3"_s, u"3 archivos finales"_s, u"3 fichiers finaux"_s,
          u"3 Enddateien"_s, u"Итоговых файлов: 3"_s, u"3 个最终文件"_s}},
        // 46
        {u"Add 2 outputs"_s,
         {u"افزودن 2 خروجی"_s, u"إضافة 2 مُخرجات"_s, u"Añadir 2 salidas"_s, u"Ajouter 2 sorties"_s,
          u"2 Ausgaben hinzufügen"_s, u"Добавить файлов: 2"_s, u"添加 2 个输出"_s}},
        // 47
        {u"Cancel This choice applies to all 4 items."_s,
         {u"لغو این انتخاب برای هر 4 مورد اعمال می\u200Cشود."_s, u"إلغاء ينطبق هذا الاختيار على العناصر الـ 4 كلها."_s,
          u"Cancelar Esta elección se aplica a los 4 elementos."_s, u"Annuler Ce choix s’applique aux 4 éléments."_s,
          u"Abbrechen Diese Auswahl gilt für alle 4 Einträge."_s,
          u"Отмена Этот выбор применяется ко всем элементам (4)."_s, u"取消 此选择适用于全部 4 项。"_s}},
        // 48
        {u"Installed: 2024.12.01"_s,
         {u"نصب\u200Cشده: 2024.12.01"_s, u"مثبّت: 2024.12.01"_s, u"Instalado: 2024.12.01"_s, u"Installé : 2024.12.01"_s,
          u"Installiert: 2024.12.01"_s, u"Установлено: 2024.12.01"_s, u"已安装：2024.12.01"_s}},
        // 49
        {u"5 ready · 1 active"_s,
         {u"5 آماده · 1 فعال"_s, u"5 جاهز · 1 نشط"_s, u"5 listas · 1 activas"_s, u"5 prêts · 1 actifs"_s,
          u"5 fertig · 1 aktiv"_s, u"Готово: 5 · активно: 1"_s, u"5 个已完成 · 1 个进行中"_s}},
        // 50
        {u"9 total · 1.2 GB · 2 need attention"_s,
         {u"مجموع: 9 · \u20681.2 GB\u2069 · 2 نیازمند بررسی"_s,
          u"الإجمالي: 9 · \u20681.2 GB\u2069 · 2 تحتاج إلى مراجعة"_s, u"9 en total · 1.2 GB · 2 requieren atención"_s,
          u"9 au total · 1.2 GB · 2 à vérifier"_s, u"9 insgesamt · 1.2 GB · 2 brauchen Aufmerksamkeit"_s,
          u"Всего: 9 · 1.2 GB · требуют внимания: 2"_s, u"共 9 项 · 1.2 GB · 2 项需要处理"_s}},
        // 51
        {u"9 total · ⟨2⟩ MB"_s,
         {u"مجموع: 9 · \u2068⟨2⟩ MB\u2069"_s, u"الإجمالي: 9 · \u2068⟨2⟩ MB\u2069"_s, u"9 en total · ⟨2⟩ MB"_s,
          u"9 au total · ⟨2⟩ MB"_s, u"9 insgesamt · ⟨2⟩ MB"_s, u"Всего: 9 · ⟨2⟩ MB"_s, u"共 9 项 · ⟨2⟩ MB"_s}},
        // 52
        {u"3 downloads are still running. Installing now stops them; you can retry them after the update."_s,
         {u"3 دانلود هنوز در حال اجراست. نصب در این لحظه آن\u200Cها را متوقف می\u200Cکند؛ پس از به\u200Cروزرسانی می\u200Cتوانید دوباره امتحانشان کنید."_s,
          u"لا تزال 3 تنزيلات قيد التشغيل. التثبيت الآن يوقفها، ويمكنك إعادة محاولتها بعد التحديث."_s,
          u"Todavía hay 3 descargas en curso. Instalar ahora las detiene; podrás reintentarlas después de la actualización."_s,
          u"3 téléchargements sont encore en cours. Installer maintenant les arrête ; vous pourrez les relancer après la mise à jour."_s,
          u"3 Downloads laufen noch. Die Installation beendet sie; nach dem Update können Sie sie erneut versuchen."_s,
          u"Ещё выполняются загрузки: 3. Установка сейчас остановит их; после обновления их можно повторить."_s,
          u"仍有 3 个下载正在进行。现在安装会停止这些下载；更新后可以重试。"_s}},
        // 53
        {u"4 item(s) will be removed from this list."_s,
         {u"4 مورد از این فهرست حذف می\u200Cشود."_s, u"ستتم إزالة 4 من العناصر من هذه القائمة."_s,
          u"Se quitarán 4 elementos de esta lista."_s, u"4 élément(s) seront retirés de cette liste."_s,
          u"4 Einträge werden aus dieser Liste entfernt."_s, u"Из списка будет удалено элементов: 4."_s,
          u"将从此列表中移除 4 项。"_s}},
        // 55
        {u"2 subtitle files"_s,
         {u"2 فایل زیرنویس"_s, u"ملفات الترجمة: 2"_s, u"2 archivos de subtítulos"_s, u"2 fichiers de sous-titres"_s,
          u"2 Untertiteldateien"_s, u"Файлов субтитров: 2"_s, u"2 个字幕文件"_s}},
        // 56
        {u"1080p resolution"_s,
         {u"وضوح 1080p"_s, u"دقة 1080p"_s, u"Resolución 1080p"_s, u"Résolution 1080p"_s, u"Auflösung 1080p"_s,
          u"Разрешение 1080p"_s, u"1080p 分辨率"_s}},
        // 57
        {u"160 kbps audio"_s,
         {u"صدای 160 kbps"_s, u"صوت 160 kbps"_s, u"Audio de 160 kbps"_s, u"Audio 160 kbps"_s, u"Audio mit 160 kbps"_s,
          u"Аудио 160 kbps"_s, u"160 kbps 音频"_s}},
        // 58
        {u"1080p · MP4 · Video + audio · 16.9 MB"_s,
         {u"\u20681080p · MP4\u2069 · ویدیو + صدا · \u206816.9 MB\u2069"_s,
          u"\u20681080p · MP4\u2069 · فيديو + صوت · \u206816.9 MB\u2069"_s, u"1080p · MP4 · Vídeo + audio · 16.9 MB"_s,
          u"1080p · MP4 · Vidéo + audio · 16.9 MB"_s, u"1080p · MP4 · Video + Audio · 16.9 MB"_s,
          u"1080p · MP4 · Видео + аудио · 16.9 MB"_s, u"1080p · MP4 · 视频 + 音频 · 16.9 MB"_s}},
        // 60
        {u"Video + audio · 16.9 MB"_s,
         {u"ویدیو + صدا · \u206816.9 MB\u2069"_s, u"فيديو + صوت · \u206816.9 MB\u2069"_s, u"Vídeo + audio · 16.9 MB"_s,
          u"Vidéo + audio · 16.9 MB"_s, u"Video + Audio · 16.9 MB"_s, u"Видео + аудио · 16.9 MB"_s,
          u"视频 + 音频 · 16.9 MB"_s}},
        // 61
        {u"EN • Original • Published • VTT"_s,
         {u"EN • اصلی • منتشرشده • VTT"_s, u"EN • الأصلي • منشور • VTT"_s, u"EN • Original • Publicada • VTT"_s,
          u"EN • Originale • Publiée • VTT"_s, u"EN • Original • Veröffentlicht • VTT"_s,
          u"EN • Оригинальные • Опубликованные • VTT"_s, u"EN • 原始 • 已发布 • VTT"_s}},
        // 63: the level by its label, as the settings show it.
        {u"Recording WARNING and more severe events • 3 visible"_s,
         {u"ثبت رویدادهای هشدار و شدیدتر • 3 مورد نمایان"_s, u"تسجيل أحداث تحذير وما هو أشد • 3 ظاهرة"_s,
          u"Se registran eventos ADVERTENCIA y más graves • 3 visibles"_s,
          u"Enregistrement des événements AVERTISSEMENT et plus graves • 3 visibles"_s,
          u"Protokolliert WARNUNG und schwerere Ereignisse • 3 sichtbar"_s,
          u"Записываются события ПРЕДУПРЕЖДЕНИЕ и серьёзнее • видно: 3"_s, u"记录 警告 及更严重的事件 • 显示 3 条"_s}},
        // 64
        {u"Dec 10 · 00:30"_s,
         {u"10 دسامبر · 00:30"_s, u"10 ديسمبر · 00:30"_s, u"10 dic · 00:30"_s, u"10 déc. · 00:30"_s,
          u"10. Dez. · 00:30"_s, u"10 дек. · 00:30"_s, u"12月10日 · 00:30"_s}},
        // 65
        {u"In the same tab open yt.test/robots.txt, then export only YouTube cookies in Netscape format."_s,
         {u"در همان زبانه yt.test/robots.txt را باز کنید، سپس فقط کوکی\u200Cهای یوتیوب را با قالب Netscape خروجی بگیرید."_s,
          u"في علامة التبويب نفسها افتح yt.test/robots.txt، ثم صدّر ملفات تعريف الارتباط الخاصة بـ YouTube فقط بتنسيق Netscape."_s,
          u"En la misma pestaña, abre yt.test/robots.txt y exporta solo las cookies de YouTube en formato Netscape."_s,
          u"Dans le même onglet, ouvrez yt.test/robots.txt, puis exportez uniquement les cookies YouTube au format Netscape."_s,
          u"Öffnen Sie im selben Tab yt.test/robots.txt und exportieren Sie dann nur die YouTube-Cookies im Netscape-Format."_s,
          u"В той же вкладке откройте yt.test/robots.txt, затем экспортируйте только файлы cookie YouTube в формате Netscape."_s,
          u"在同一标签页中打开 yt.test/robots.txt，然后仅导出 Netscape 格式的 YouTube Cookie。"_s}},
        // 66
        {u"Sign out Work?"_s,
         {u"خروج از حساب Work؟"_s, u"تسجيل الخروج من Work؟"_s, u"¿Cerrar la sesión de Work?"_s,
          u"Se déconnecter de Work ?"_s, u"Work abmelden?"_s, u"Выйти из аккаунта Work?"_s, u"退出 Work？"_s}},
        // 67
        {u"Error: Error: boom 404"_s,
         {u"خطا: Error: boom 404"_s, u"خطأ: Error: boom 404"_s, u"Error: Error: boom 404"_s,
          u"Erreur : Error: boom 404"_s, u"Fehler: Error: boom 404"_s, u"Ошибка: Error: boom 404"_s,
          u"错误：Error: boom 404"_s}},
        // 68
        {u"Failed to reset app: disk full (28)\nStill on disk: /data/a b, /data/c"_s,
         {u"بازنشانی برنامه ناموفق بود: disk full (28)\nهنوز روی دیسک مانده: /data/a b, /data/c"_s,
          u"فشل إعادة ضبط التطبيق: disk full (28)\nما زال على القرص: /data/a b, /data/c"_s,
          u"Error al restablecer la aplicación: disk full (28)\nSigue en el disco: /data/a b, /data/c"_s,
          u"Échec de la réinitialisation de l’application : disk full (28)\nToujours sur le disque : /data/a b, /data/c"_s,
          u"Zurücksetzen der App fehlgeschlagen: disk full (28)\nNoch auf dem Datenträger: /data/a b, /data/c"_s,
          u"Не удалось: сбросить приложение: disk full (28)\nОсталось на диске: /data/a b, /data/c"_s,
          u"重置应用失败：disk full (28)\n仍在磁盘上：/data/a b, /data/c"_s}},
        // 69
        {u"2 downloads could not be queued."_s,
         {u"2 دانلود به صف افزوده نشد."_s, u"تعذّرت إضافة 2 من التنزيلات إلى القائمة."_s,
          u"No se pudieron poner en cola 2 descargas."_s, u"2 téléchargements n’ont pas pu être mis en file."_s,
          u"2 Downloads konnten nicht eingereiht werden."_s, u"Не удалось поставить в очередь загрузок: 2."_s,
          u"2 个下载无法加入队列。"_s}},
        // 70
        {u"1 active download could not be cancelled."_s,
         {u"1 دانلود فعال لغو نشد."_s, u"تعذّر إلغاء 1 من التنزيلات النشطة."_s,
          u"No se pudieron cancelar 1 descargas activas."_s, u"1 téléchargements actifs n’ont pas pu être annulés."_s,
          u"1 aktive Downloads konnten nicht abgebrochen werden."_s, u"Не удалось отменить активных загрузок: 1."_s,
          u"1 个活动下载无法取消。"_s}},
        // 71
        {u"3 downloads could not be removed."_s,
         {u"3 دانلود حذف نشد."_s, u"تعذّرت إزالة 3 من التنزيلات."_s, u"No se pudieron eliminar 3 descargas."_s,
          u"3 téléchargements n’ont pas pu être supprimés."_s, u"3 Downloads konnten nicht entfernt werden."_s,
          u"Не удалось удалить загрузок: 3."_s, u"3 个下载无法移除。"_s}},
        // 72: each sentence by its own rule
        {u"2 downloads added to the queue. 1 download could not be queued."_s,
         {u"2 دانلود به صف افزوده شد. 1 دانلود به صف افزوده نشد."_s,
          u"تمت إضافة 2 من التنزيلات إلى القائمة. تعذّرت إضافة 1 من التنزيلات إلى القائمة."_s,
          u"Se añadieron 2 descargas a la cola. No se pudieron poner en cola 1 descargas."_s,
          u"2 téléchargements ajoutés à la file. 1 téléchargements n’ont pas pu être mis en file."_s,
          u"2 Downloads zur Warteschlange hinzugefügt. 1 Downloads konnten nicht eingereiht werden."_s,
          u"Добавлено в очередь загрузок: 2. Не удалось поставить в очередь загрузок: 1."_s,
          u"已将 2 个下载加入队列。1 个下载无法加入队列。"_s}},
        {u"1 active download cancelled. 2 active downloads could not be cancelled."_s,
         {u"1 دانلود فعال لغو شد. 2 دانلود فعال لغو نشد."_s,
          u"تم إلغاء 1 من التنزيلات النشطة. تعذّر إلغاء 2 من التنزيلات النشطة."_s,
          u"Se cancelaron 1 descargas activas. No se pudieron cancelar 2 descargas activas."_s,
          u"1 téléchargements actifs ont été annulés. 2 téléchargements actifs n’ont pas pu être annulés."_s,
          u"1 aktive Downloads wurden abgebrochen. 2 aktive Downloads konnten nicht abgebrochen werden."_s,
          u"Отменено активных загрузок: 1. Не удалось отменить активных загрузок: 2."_s,
          u"已取消 1 个活动下载。2 个活动下载无法取消。"_s}},
        {u"3 downloads removed. 1 download could not be removed."_s,
         {u"3 دانلود حذف شد. 1 دانلود حذف نشد."_s, u"تمت إزالة 3 من التنزيلات. تعذّرت إزالة 1 من التنزيلات."_s,
          u"Se eliminaron 3 descargas. No se pudieron eliminar 1 descargas."_s,
          u"3 téléchargements supprimés. 1 téléchargements n’ont pas pu être supprimés."_s,
          u"3 Downloads entfernt. 1 Downloads konnten nicht entfernt werden."_s,
          u"Удалено загрузок: 3. Не удалось удалить загрузок: 1."_s, u"已移除 3 个下载。1 个下载无法移除。"_s}},
        // 73
        {u"Preset \"Night 5\" could not be saved."_s,
         {u"پیش\u200Cتنظیم «Night 5» ذخیره نشد."_s, u"تعذّر حفظ الإعداد المسبق «Night 5»."_s,
          u"No se pudo guardar el preajuste «Night 5»."_s, u"Impossible d’enregistrer le préréglage «Night 5»."_s,
          u"Die Voreinstellung „Night 5“ konnte nicht gespeichert werden."_s,
          u"Не удалось сохранить профиль «Night 5»."_s, u"无法保存预设“Night 5”。"_s}},
        // 74: the reason is translated on its own
        {u"2 of 3 downloads added; 1 could not be queued. Download could not be completed: The source or download engine returned an unexpected error. Retry once, then update yt-dlp and review the app log."_s,
         {u"2 از 3 دانلود افزوده شد؛ 1 دانلود به صف افزوده نشد. دانلود کامل نشد: منبع یا موتور دانلود خطای غیرمنتظره\u200Cای برگرداند. یک بار دوباره تلاش کنید، سپس yt-dlp را به\u200Cروز کنید و لاگ برنامه را بررسی کنید."_s,
          u"أُضيف 2 من أصل 3 من التنزيلات؛ وتعذّرت إضافة 1 إلى قائمة الانتظار. تعذّر إكمال التنزيل: أعاد المصدر أو محرك التنزيل خطأً غير متوقع. أعد المحاولة مرة واحدة، ثم حدّث yt-dlp وراجع سجل التطبيق."_s,
          u"Se añadieron 2 de 3 descargas; 1 no se pudieron poner en cola. No se pudo completar la descarga: la fuente o el motor de descarga devolvió un error inesperado. Vuelve a intentarlo una vez; después, actualiza yt-dlp y revisa el registro de la aplicación."_s,
          u"2 téléchargements sur 3 ajoutés ; 1 n’ont pas pu être mis en file d’attente. Impossible de terminer le téléchargement : la source ou le moteur de téléchargement a renvoyé une erreur inattendue. Réessayez une fois, puis mettez à jour yt-dlp et consultez le journal de l’application."_s,
          u"2 von 3 Downloads hinzugefügt; 1 konnten nicht in die Warteschlange gestellt werden. Download konnte nicht abgeschlossen werden: Die Quelle oder die Download-Engine hat einen unerwarteten Fehler gemeldet. Versuchen Sie es einmal erneut, aktualisieren Sie dann yt-dlp und sehen Sie sich das App-Protokoll an."_s,
          u"Добавлено загрузок: 2 из 3; не удалось поставить в очередь: 1. Не удалось завершить загрузку: источник или движок загрузки вернул непредвиденную ошибку. Повторите попытку один раз, затем обновите yt-dlp и просмотрите журнал приложения."_s,
          u"已添加 2/3 个下载；1 个无法加入队列。无法完成下载：来源或下载引擎返回了意外错误。请先重试一次，然后更新 yt-dlp 并查看应用日志。"_s}},
        // 75: format titles, the codec translated where the program names it
        {u"H.264 • MP4 + audio"_s,
         {u"H.264 • MP4 + صدا"_s, u"H.264 • MP4 + صوت"_s, u"H.264 • MP4 + audio"_s, u"H.264 • MP4 + audio"_s,
          u"H.264 • MP4 + Audio"_s, u"H.264 • MP4 + аудио"_s, u"H.264 • MP4 + 音频"_s}},
        {u"Unknown codec • MP4"_s,
         {u"کدک نامشخص • MP4"_s, u"ترميز غير معروف • MP4"_s, u"Códec desconocido • MP4"_s, u"Codec inconnu • MP4"_s,
          u"Unbekannter Codec • MP4"_s, u"Неизвестный кодек • MP4"_s, u"未知编解码器 • MP4"_s}},
        // 78: yt-dlp's own reason stays as yt-dlp words it
        {u"yt-dlp refused a setting: invalid download retry count \"abc\" given. Correct it in Settings \u203A Quick presets & yt-dlp, then retry."_s,
         {u"yt-dlp یک تنظیم را نپذیرفت: invalid download retry count \"abc\" given. آن را در تنظیمات \u203A پیش\u200Cتنظیم\u200Cهای سریع و yt-dlp اصلاح کنید و دوباره تلاش کنید."_s,
          u"رفض yt-dlp أحد الإعدادات: invalid download retry count \"abc\" given. صحّحه في الإعدادات \u203A الإعدادات المسبقة السريعة وyt-dlp، ثم أعد المحاولة."_s,
          u"yt-dlp rechazó un ajuste: invalid download retry count \"abc\" given. Corrígelo en Ajustes \u203A Preajustes rápidos y yt-dlp y vuelve a intentarlo."_s,
          u"yt-dlp a refusé un réglage : invalid download retry count \"abc\" given. Corrigez-le dans Paramètres \u203A Préréglages rapides et yt-dlp, puis réessayez."_s,
          u"yt-dlp hat eine Einstellung abgelehnt: invalid download retry count \"abc\" given. Korrigieren Sie sie unter Einstellungen \u203A Schnellvoreinstellungen und yt-dlp und versuchen Sie es erneut."_s,
          u"yt-dlp отклонил параметр: invalid download retry count \"abc\" given. Исправьте его в разделе Настройки \u203A Быстрые профили и yt-dlp и повторите попытку."_s,
          u"yt-dlp 拒绝了一项设置：invalid download retry count \"abc\" given. 请在“设置 \u203A 快速预设与 yt-dlp”中更正后重试。"_s}},
        // The backup dialog's button with the number of presets ticked.
        {u"Backup (2)"_s,
         {u"پشتیبان\u200Cگیری (2)"_s, u"نسخ احتياطي (2)"_s, u"Copia de seguridad (2)"_s, u"Sauvegarder (2)"_s,
          u"Sichern (2)"_s, u"Резервная копия (2)"_s, u"备份 (2)"_s}},
        // The question before a selection leaves the library.
        {u"Remove 3 downloads?"_s,
         {u"3 دانلود حذف شود؟"_s, u"هل تريد إزالة 3 من التنزيلات؟"_s, u"¿Quitar 3 descargas?"_s,
          u"Retirer 3 téléchargements ?"_s, u"3 Downloads entfernen?"_s, u"Удалить загрузки (3)?"_s,
          u"移除 3 个下载？"_s}},
        // A cookie file that cannot be opened: its name and the system's reason as they are.
        {u"Could not read History: Permission denied"_s,
         {u"خواندن \u2068History\u2069 ممکن نشد: \u2068Permission denied\u2069"_s,
          u"تعذّرت قراءة \u2068History\u2069: \u2068Permission denied\u2069"_s,
          u"No se pudo leer History: Permission denied"_s, u"Impossible de lire History : Permission denied"_s,
          u"History konnte nicht gelesen werden: Permission denied"_s,
          u"Не удалось прочитать History: Permission denied"_s, u"无法读取 History：Permission denied"_s}},
        // The program's own "Unknown" where it names no resolution.
        {u"Unknown resolution"_s,
         {u"وضوح نامشخص"_s, u"دقة غير معروفة"_s, u"Resolución desconocida"_s, u"Résolution inconnue"_s,
          u"Unbekannte Auflösung"_s, u"Неизвестное разрешение"_s, u"未知分辨率"_s}},
        {u"Unknown · MP4 · Video + audio · 16.9 MB"_s,
         {u"نامشخص · \u2068MP4\u2069 · ویدیو + صدا · \u206816.9 MB\u2069"_s,
          u"غير معروف · \u2068MP4\u2069 · فيديو + صوت · \u206816.9 MB\u2069"_s,
          u"Desconocido · MP4 · Vídeo + audio · 16.9 MB"_s, u"Inconnu · MP4 · Vidéo + audio · 16.9 MB"_s,
          u"Unbekannt · MP4 · Video + Audio · 16.9 MB"_s, u"Неизвестно · MP4 · Видео + аудио · 16.9 MB"_s,
          u"未知 · MP4 · 视频 + 音频 · 16.9 MB"_s}},
        // The card's facts of a download whose format knew no bit rate: the program's own "Audio".
        {u"Audio · M4A · Audio · 23.9 MB"_s,
         {u"صدا · \u2068M4A\u2069 · صدا · \u206823.9 MB\u2069"_s,
          u"صوت · \u2068M4A\u2069 · صوت · \u206823.9 MB\u2069"_s, u"Audio · M4A · Audio · 23.9 MB"_s,
          u"Audio · M4A · Audio · 23.9 MB"_s, u"Audio · M4A · Audio · 23.9 MB"_s, u"Аудио · M4A · Аудио · 23.9 MB"_s,
          u"音频 · M4A · 音频 · 23.9 MB"_s}},
        // Format labels as the program stores them: its own words translated, the tools' as they are.
        {u"Audio only • audio only • M4A"_s,
         {u"فقط صدا • \u2068فقط صدا • \u2068M4A\u2069\u2069"_s, u"صوت فقط • \u2068صوت فقط • \u2068M4A\u2069\u2069"_s,
          u"Solo audio • solo audio • M4A"_s, u"Audio uniquement • audio uniquement • M4A"_s,
          u"Nur Audio • nur Audio • M4A"_s, u"Только аудио • только аудио • M4A"_s, u"仅音频 • 仅音频 • M4A"_s}},
        {u"Video only • 1920x1080 • MP4 • 1080p • avc1.640028"_s,
         {u"فقط ویدیو • \u20681920x1080 • MP4 • 1080p • avc1.640028\u2069"_s,
          u"فيديو فقط • \u20681920x1080 • MP4 • 1080p • avc1.640028\u2069"_s,
          u"Solo vídeo • 1920x1080 • MP4 • 1080p • avc1.640028"_s,
          u"Vidéo uniquement • 1920x1080 • MP4 • 1080p • avc1.640028"_s,
          u"Nur Video • 1920x1080 • MP4 • 1080p • avc1.640028"_s,
          u"Только видео • 1920x1080 • MP4 • 1080p • avc1.640028"_s,
          u"仅视频 • 1920x1080 • MP4 • 1080p • avc1.640028"_s}},
        {u"640x360 • MP4 • 360p • avc1.42001E • + audio"_s,
         {u"\u2068640x360 • MP4 • 360p • avc1.42001E\u2069 • + صدا"_s,
          u"\u2068640x360 • MP4 • 360p • avc1.42001E\u2069 • + صوت"_s,
          u"640x360 • MP4 • 360p • avc1.42001E • + audio"_s, u"640x360 • MP4 • 360p • avc1.42001E • + audio"_s,
          u"640x360 • MP4 • 360p • avc1.42001E • + Audio"_s, u"640x360 • MP4 • 360p • avc1.42001E • + аудио"_s,
          u"640x360 • MP4 • 360p • avc1.42001E • + 音频"_s}},
        {u"Merged file • 1080p • H.264 + AAC"_s,
         {u"فایل ادغام\u200Cشده • \u20681080p • H.264 + AAC\u2069"_s, u"ملف مدمج • \u20681080p • H.264 + AAC\u2069"_s,
          u"Archivo combinado • 1080p • H.264 + AAC"_s, u"Fichier fusionné • 1080p • H.264 + AAC"_s,
          u"Zusammengeführte Datei • 1080p • H.264 + AAC"_s, u"Объединённый файл • 1080p • H.264 + AAC"_s,
          u"合并文件 • 1080p • H.264 + AAC"_s}},
        // A tool card's offer and the lines under its progress bar.
        {u"Update to 2025.04.01"_s,
         {u"به\u200Cروزرسانی به 2025.04.01"_s, u"التحديث إلى 2025.04.01"_s, u"Actualizar a 2025.04.01"_s,
          u"Mettre à jour vers 2025.04.01"_s, u"Auf 2025.04.01 aktualisieren"_s, u"Обновить до 2025.04.01"_s,
          u"更新到 2025.04.01"_s}},
        {u"Update to 7.1 (FFmpeg + FFprobe only)"_s,
         {u"به\u200Cروزرسانی به 7.1 (فقط FFmpeg + FFprobe)"_s, u"التحديث إلى 7.1 (FFmpeg + FFprobe فقط)"_s,
          u"Actualizar a 7.1 (solo FFmpeg + FFprobe)"_s, u"Mettre à jour vers 7.1 (uniquement FFmpeg + FFprobe)"_s,
          u"Auf 7.1 aktualisieren (nur FFmpeg + FFprobe)"_s, u"Обновить до 7.1 (только FFmpeg + FFprobe)"_s,
          u"更新到 7.1（仅 FFmpeg + FFprobe）"_s}},
        {u"Checking the nightly channel..."_s,
         {u"در حال بررسی کانال nightly..."_s, u"جارٍ التحقق من قناة nightly..."_s, u"Comprobando el canal nightly..."_s,
          u"Vérification du canal nightly..."_s, u"Kanal nightly wird geprüft..."_s, u"Проверка канала nightly..."_s,
          u"正在检查 nightly 通道..."_s}},
        {u"Downloading yt-dlp 2025.04.01..."_s,
         {u"در حال دانلود yt-dlp 2025.04.01..."_s, u"جارٍ تنزيل yt-dlp 2025.04.01..."_s,
          u"Descargando yt-dlp 2025.04.01..."_s, u"Téléchargement de yt-dlp 2025.04.01..."_s,
          u"yt-dlp 2025.04.01 wird heruntergeladen..."_s, u"Загрузка yt-dlp 2025.04.01..."_s,
          u"正在下载 yt-dlp 2025.04.01..."_s}},
        {u"Downloading ffprobe (38.2 MiB total)..."_s,
         {u"در حال دانلود ffprobe (مجموعاً 38.2 MiB)..."_s, u"جارٍ تنزيل ffprobe (الإجمالي 38.2 MiB)..."_s,
          u"Descargando ffprobe (38.2 MiB en total)..."_s, u"Téléchargement de ffprobe (38.2 MiB au total)..."_s,
          u"ffprobe wird heruntergeladen (insgesamt 38.2 MiB)..."_s, u"Загрузка ffprobe (всего 38.2 MiB)..."_s,
          u"正在下载 ffprobe（共 38.2 MiB）..."_s}},
        {u"FFmpeg 7.1 is ready"_s,
         {u"FFmpeg 7.1 آماده است"_s, u"FFmpeg 7.1 جاهز"_s, u"FFmpeg 7.1 está listo"_s, u"FFmpeg 7.1 est prêt"_s,
          u"FFmpeg 7.1 ist bereit"_s, u"FFmpeg 7.1 готов"_s, u"FFmpeg 7.1 已就绪"_s}},
        // The home screen's queue while downloads run.
        {u"2 active • 5 completed"_s,
         {u"2 فعال • 5 تکمیل\u200Cشده"_s, u"نشطة: 2 • مكتملة: 5"_s, u"2 activas • 5 completadas"_s,
          u"2 en cours • 5 terminés"_s, u"2 aktiv • 5 abgeschlossen"_s, u"Активных: 2 • завершено: 5"_s,
          u"2 个进行中 • 5 个已完成"_s}},
        // A tool card's failure with the reason the network gave, each part translated on its own.
        {u"Failed to update yt-dlp: Could not reach GitHub. Check the connection and try again."_s,
         {u"به\u200Cروزرسانی yt-dlp ناموفق بود: دسترسی به GitHub ممکن نشد. اتصال را بررسی کنید و دوباره تلاش کنید."_s,
          u"فشل تحديث yt-dlp: تعذّر الوصول إلى GitHub. تحقق من الاتصال وحاول مرة أخرى."_s,
          u"No se pudo actualizar yt-dlp: No se pudo conectar con GitHub. Comprueba la conexión e inténtalo de nuevo."_s,
          u"Échec de la mise à jour de yt-dlp : Impossible de joindre GitHub. Vérifiez la connexion et réessayez."_s,
          u"yt-dlp konnte nicht aktualisiert werden: GitHub ist nicht erreichbar. Prüfen Sie die Verbindung und versuchen Sie es erneut."_s,
          u"Не удалось обновить yt-dlp: Не удалось подключиться к GitHub. Проверьте подключение и повторите попытку."_s,
          u"更新 yt-dlp 失败：无法连接到 GitHub。请检查网络连接后重试。"_s}},
        {u"Failed to update FFmpeg: Could not reach the FFmpeg download site. Check the connection and try again."_s,
         {u"به\u200Cروزرسانی FFmpeg ناموفق بود: دسترسی به سایت دانلود FFmpeg ممکن نشد. اتصال را بررسی کنید و دوباره تلاش کنید."_s,
          u"فشل تحديث FFmpeg: تعذّر الوصول إلى موقع تنزيل FFmpeg. تحقق من الاتصال وحاول مرة أخرى."_s,
          u"No se pudo actualizar FFmpeg: No se pudo conectar con el sitio de descarga de FFmpeg. Comprueba la conexión e inténtalo de nuevo."_s,
          u"Échec de la mise à jour de FFmpeg : Impossible de joindre le site de téléchargement de FFmpeg. Vérifiez la connexion et réessayez."_s,
          u"FFmpeg konnte nicht aktualisiert werden: Die Download-Seite von FFmpeg ist nicht erreichbar. Prüfen Sie die Verbindung und versuchen Sie es erneut."_s,
          u"Не удалось обновить FFmpeg: Не удалось подключиться к сайту загрузки FFmpeg. Проверьте подключение и повторите попытку."_s,
          u"更新 FFmpeg 失败：无法连接到 FFmpeg 下载站点。请检查网络连接后重试。"_s}},
        // The notice that nothing ran without the user's yt-dlp options, with the file and the
        // reason on a line of their own, as the system gave them (isolated in right-to-left text).
        {u"Your yt-dlp settings could not be read, so nothing was started without them. Try again, or restart "
         u"Tavrane.\nCannot check settings.json: Input/output error"_s,
         {u"تنظیمات yt-dlp شما خوانده نشد، پس بدون آن\u200Cها چیزی شروع نشد. دوباره امتحان کنید یا Tavrane را دوباره باز کنید.\n\u2068Cannot check settings.json: Input/output error\u2069"_s,
          u"تعذّرت قراءة إعدادات yt-dlp الخاصة بك، لذا لم يبدأ أي شيء بدونها. حاول مرة أخرى أو أعد تشغيل Tavrane.\n\u2068Cannot check settings.json: Input/output error\u2069"_s,
          u"No se pudo leer tu configuración de yt-dlp, así que no se inició nada sin ella. Inténtalo de nuevo o reinicia Tavrane.\nCannot check settings.json: Input/output error"_s,
          u"Vos paramètres yt-dlp n’ont pas pu être lus ; rien n’a donc été lancé sans eux. Réessayez ou redémarrez Tavrane.\nCannot check settings.json: Input/output error"_s,
          u"Ihre yt-dlp-Einstellungen konnten nicht gelesen werden, daher wurde ohne sie nichts gestartet. Versuchen Sie es erneut oder starten Sie Tavrane neu.\nCannot check settings.json: Input/output error"_s,
          u"Не удалось прочитать ваши настройки yt-dlp, поэтому без них ничего не запущено. Повторите попытку или перезапустите Tavrane.\nCannot check settings.json: Input/output error"_s,
          u"无法读取你的 yt-dlp 设置，因此没有在缺少这些设置的情况下开始任何操作。请重试，或重新启动 Tavrane。\nCannot check settings.json: Input/output error"_s}},
    };
    // The reference stays valid until the program ends, because the list is static. Callers can
    // therefore loop over it directly, without a copy.
    return cases;
}

// Runs every row through every translated language and compares whole strings, so spacing,
// punctuation and invisible characters count too. In "1080p · MP4 · Video + audio · 16.9 MB" the
// Persian result wraps "1080p · MP4" in one pair of U+2068 and U+2069 and "16.9 MB" in another,
// which keeps each left-to-right run in its own order inside the right-to-left line. Every opening
// mark needs its closing one: the nested case "Audio only • audio only • M4A" ends in two U+2069.
TEST(TranslationPatternRules, EveryRuleInEveryLanguage) {
    // This is the test's own list, so English can be removed from it without touching what
    // app_locale::all() gives to others. Its order decides which column each language reads, and
    // so it has to be fa, ar, es, fr, de, ru, zh once English is gone, the order noted beside
    // RuleCase::translations.
    QList<AppLocaleOption> languages = app_locale::all();
    // Without this step English would take up a position of its own, and the languages after it
    // would be compared with the column of their neighbour. Removal closes the gap, so the
    // remaining positions run from 0 to 6 and match the seven columns.
    languages.removeAll(AppLocaleOption::english);
    // Several rows depend on more than one rule. "2 downloads added to the queue. 1 download could
    // not be queued." is handled sentence by sentence: the first half gives the result of rule 24
    // with 2, the second that of rule 69 with 1. The halves are then joined as the language does
    // it, with a space in German and without one in Chinese. Changing the wording of a
    // single-sentence rule therefore changes the joined rows too, and both have to be updated
    // together.
    for (const RuleCase& c : ruleCases()) {
        // The bound is the number of languages, not the fixed 7 of the array. If app_locale::all()
        // gained a language without a new column here, column 7 would be asked for and
        // std::array::at would throw, which fails the test instead of leaving the new language
        // unchecked. The index is a qsizetype because QList counts in that signed type.
        for (qsizetype column = 0; column < languages.size(); ++column) {
            // Kept in a variable because it is needed twice: to choose the locale for the lookup
            // and to name the language in the failure message.
            const AppLocaleOption option = languages.at(column);
            // A new AppLocalizations for each check means no row can be helped or harmed by an
            // earlier one. The cast is needed since std::array takes an unsigned index. Some
            // expected values equal the English, such as "Audio (4)" in Spanish, French and
            // German; there the translation simply has the same spelling. The message gives the
            // language code and the English text, which together point to one string in the table.
            // Failures in one language across many rows suggest a column out of order, while
            // failures across one row point to its rule.
            EXPECT_EQ(AppLocalizations(app_locale::locale(option)).translate(c.english),
                      c.translations.at(std::size_t(column)))
                << app_locale::languageCode(option) << ": " << c.english;
        }
    }
}

// The rules are written against English text, so each row here is one that some rule would match.
// In English none of them may act, or correct text would be rewritten: "1 result" must not take on
// the fixed plural that gives "1 resultados" in Spanish, and "45%" must not gain the space it has
// in German.
TEST(TranslationPatternRules, EnglishKeepsTheGeneratedTexts) {
    // No locale is passed, so this also checks that the default is English. One constant object
    // serves all rows, which needs translate to be callable without changing the object.
    const AppLocalizations english;
    // The same rows as in the translated test, so a row added for a new rule is checked in English
    // without further work here.
    for (const RuleCase& c : ruleCases()) {
        // Input and expected value are the same string, so a failure already shows the row in
        // question and needs no message of its own. The comparison is exact: an added direction
        // mark, a changed space or a lost line break, as in the "Still on disk" row with its two
        // lines, would fail it.
        EXPECT_EQ(english.translate(c.english), c.english);
    }
}

}  // namespace
