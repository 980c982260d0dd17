#include "core/localization/translation_pattern_rules.h"

#include <QHash>
#include <QList>
#include <QRegularExpression>

#include <array>

using namespace Qt::StringLiterals;

namespace translation_pattern_rules {

namespace {

// One output per language, in column order. An output holds the markers ⟨1⟩, ⟨2⟩, ⟨3⟩, ... (the
// captures as matched), ⟨1t⟩, ⟨2t⟩, ... (a capture translated), ⟨a⟩ (the first capture replaced by
// its entry in the action table) and ⟨m⟩ (the first capture, a month, in the language). A rule
// with two outputs per language picks the second when its second capture is "available".
struct Rule {
    bool isPattern;
    QString matcher;
    std::array<QStringList, 7> outputs;
};

const QList<Rule>& rules() {
    static const QList<Rule> list{
    {false, u"Download cover"_s,
     {{
     {u"دانلود کاور"_s},
     {u"تنزيل الغلاف"_s},
     {u"Descargar portada"_s},
     {u"Télécharger la couverture"_s},
     {u"Cover herunterladen"_s},
     {u"Скачать обложку"_s},
     {u"下载封面"_s}
     }}
    },
    {false, u"Choose subtitles"_s,
     {{
     {u"انتخاب زیرنویس‌ها"_s},
     {u"اختيار الترجمات"_s},
     {u"Elegir subtítulos"_s},
     {u"Choisir les sous-titres"_s},
     {u"Untertitel auswählen"_s},
     {u"Выбрать субтитры"_s},
     {u"选择字幕"_s}
     }}
    },
    {false, u"Cover · On"_s,
     {{
     {u"کاور · روشن"_s},
     {u"الغلاف · مفعّل"_s},
     {u"Portada · activada"_s},
     {u"Couverture · activée"_s},
     {u"Cover · An"_s},
     {u"Обложка · вкл."_s},
     {u"封面 · 开启"_s}
     }}
    },
    {true, u"^Subtitles · (\\d+)$"_s,
     {{
     {u"زیرنویس‌ها · ⟨1⟩"_s},
     {u"الترجمات · ⟨1⟩"_s},
     {u"Subtítulos · ⟨1⟩"_s},
     {u"Sous-titres · ⟨1⟩"_s},
     {u"Untertitel · ⟨1⟩"_s},
     {u"Субтитры · ⟨1⟩"_s},
     {u"字幕 · ⟨1⟩"_s}
     }}
    },
    {false, u"Embed subtitles · On"_s,
     {{
     {u"جاسازی زیرنویس · روشن"_s},
     {u"تضمين الترجمة · مفعّل"_s},
     {u"Subtítulos incrustados · activados"_s},
     {u"Sous-titres intégrés · activés"_s},
     {u"Untertitel einbetten · An"_s},
     {u"Субтитры · встроены"_s},
     {u"嵌入字幕 · 开启"_s}
     }}
    },
    {true, u"^(\\d+) completed downloads?$"_s,
     {{
     {u"⟨1⟩ دانلود تکمیل‌شده"_s},
     {u"⟨1⟩ تنزيلات مكتملة"_s},
     {u"⟨1⟩ descargas completadas"_s},
     {u"⟨1⟩ téléchargements terminés"_s},
     {u"⟨1⟩ abgeschlossene Downloads"_s},
     {u"Завершено загрузок: ⟨1⟩"_s},
     {u"⟨1⟩ 个下载已完成"_s}
     }}
    },
    {true, u"^(\\d+) downloads? removed\\.$"_s,
     {{
     {u"⟨1⟩ دانلود حذف شد."_s},
     {u"تمت إزالة ⟨1⟩ من التنزيلات."_s},
     {u"Se eliminaron ⟨1⟩ descargas."_s},
     {u"⟨1⟩ téléchargements supprimés."_s},
     {u"⟨1⟩ Downloads entfernt."_s},
     {u"Удалено загрузок: ⟨1⟩."_s},
     {u"已移除 ⟨1⟩ 个下载。"_s}
     }}
    },
    {true, u"^(\\d+) results?$"_s,
     {{
     {u"⟨1⟩ نتیجه"_s},
     {u"⟨1⟩ نتيجة"_s},
     {u"⟨1⟩ resultados"_s},
     {u"⟨1⟩ résultats"_s},
     {u"⟨1⟩ Ergebnisse"_s},
     {u"⟨1⟩ результатов"_s},
     {u"⟨1⟩ 个结果"_s}
     }}
    },
    {true, u"^Follows (.+) color source$"_s,
     {{
     {u"از رنگ ⟨1t⟩ پیروی می‌کند"_s},
     {u"يتبع مصدر اللون ⟨1t⟩"_s},
     {u"Sigue la fuente de color ⟨1t⟩"_s},
     {u"Suit la source de couleur ⟨1t⟩"_s},
     {u"Verwendet die Farbquelle ⟨1t⟩"_s},
     {u"Использует источник цвета ⟨1t⟩"_s},
     {u"跟随 ⟨1t⟩ 颜色来源"_s}
     }}
    },
    {true, u"^(.+) is active$"_s,
     {{
     {u"⟨1⟩ فعال است"_s},
     {u"⟨1⟩ نشط"_s},
     {u"⟨1⟩ está activa"_s},
     {u"⟨1⟩ est actif"_s},
     {u"⟨1⟩ ist aktiv"_s},
     {u"⟨1⟩ активен"_s},
     {u"⟨1⟩ 已启用"_s}
     }}
    },
    {true, u"^Version (.+) is available$"_s,
     {{
     {u"نسخهٔ ⟨1⟩ موجود است"_s},
     {u"الإصدار ⟨1⟩ متاح"_s},
     {u"La versión ⟨1⟩ está disponible"_s},
     {u"La version ⟨1⟩ est disponible"_s},
     {u"Version ⟨1⟩ ist verfügbar"_s},
     {u"Доступна версия ⟨1⟩"_s},
     {u"版本 ⟨1⟩ 可用"_s}
     }}
    },
    {true, u"^Version (.+) is ready$"_s,
     {{
     {u"نسخهٔ ⟨1⟩ آماده است"_s},
     {u"الإصدار ⟨1⟩ جاهز"_s},
     {u"La versión ⟨1⟩ está lista"_s},
     {u"La version ⟨1⟩ est prête"_s},
     {u"Version ⟨1⟩ ist bereit"_s},
     {u"Версия ⟨1⟩ готова"_s},
     {u"版本 ⟨1⟩ 已准备好"_s}
     }}
    },
    {true, u"^Downloading version (.+)…$"_s,
     {{
     {u"در حال دانلود نسخهٔ ⟨1⟩…"_s},
     {u"جارٍ تنزيل الإصدار ⟨1⟩…"_s},
     {u"Descargando la versión ⟨1⟩…"_s},
     {u"Téléchargement de la version ⟨1⟩…"_s},
     {u"Version ⟨1⟩ wird heruntergeladen…"_s},
     {u"Загрузка версии ⟨1⟩…"_s},
     {u"正在下载版本 ⟨1⟩…"_s}
     }}
    },
    {true, u"^Installed version: (.+)$"_s,
     {{
     {u"نسخهٔ نصب‌شده: ⟨1⟩"_s},
     {u"الإصدار المثبّت: ⟨1⟩"_s},
     {u"Versión instalada: ⟨1⟩"_s},
     {u"Version installée : ⟨1⟩"_s},
     {u"Installierte Version: ⟨1⟩"_s},
     {u"Установленная версия: ⟨1⟩"_s},
     {u"已安装版本：⟨1⟩"_s}
     }}
    },
    {true, u"^(\\d+)% downloaded$"_s,
     {{
     {u"⟨1⟩٪ دانلود شده"_s},
     {u"تم تنزيل ⟨1⟩٪"_s},
     {u"⟨1⟩ % descargado"_s},
     {u"⟨1⟩ % téléchargé"_s},
     {u"⟨1⟩ % heruntergeladen"_s},
     {u"Загружено ⟨1⟩ %"_s},
     {u"已下载 ⟨1⟩%"_s}
     }}
    },
    {true, u"^(\\d+) selected$"_s,
     {{
     {u"⟨1⟩ مورد انتخاب‌شده"_s},
     {u"تم تحديد ⟨1⟩"_s},
     {u"⟨1⟩ seleccionados"_s},
     {u"⟨1⟩ sélectionnés"_s},
     {u"⟨1⟩ ausgewählt"_s},
     {u"Выбрано: ⟨1⟩"_s},
     {u"已选择 ⟨1⟩ 项"_s}
     }}
    },
    {true, u"^(\\d+) accounts saved$"_s,
     {{
     {u"⟨1⟩ حساب ذخیره شده است"_s},
     {u"تم حفظ ⟨1⟩ حسابات"_s},
     {u"⟨1⟩ cuentas guardadas"_s},
     {u"⟨1⟩ comptes enregistrés"_s},
     {u"⟨1⟩ Konten gespeichert"_s},
     {u"Сохранено аккаунтов: ⟨1⟩"_s},
     {u"已保存 ⟨1⟩ 个账号"_s}
     }}
    },
    {true, u"^Tavrane (.+) is (ready|available)$"_s,
     {{
     {u"نسخهٔ ⟨1⟩ از Tavrane آماده است"_s, u"نسخهٔ ⟨1⟩ از Tavrane موجود است"_s},
     {u"إصدار Tavrane ⟨1⟩ جاهز"_s, u"إصدار Tavrane ⟨1⟩ متاح"_s},
     {u"Tavrane ⟨1⟩ está listo"_s, u"Tavrane ⟨1⟩ está disponible"_s},
     {u"Tavrane ⟨1⟩ est prêt"_s, u"Tavrane ⟨1⟩ est disponible"_s},
     {u"Tavrane ⟨1⟩ ist bereit"_s, u"Tavrane ⟨1⟩ ist verfügbar"_s},
     {u"Tavrane ⟨1⟩ готов"_s, u"Доступен Tavrane ⟨1⟩"_s},
     {u"Tavrane ⟨1⟩ 已就绪"_s, u"Tavrane ⟨1⟩ 可用"_s}
     }}
    },
    {true, u"^(\\d+) downloads failed$"_s,
     {{
     {u"⟨1⟩ دانلود ناموفق بود"_s},
     {u"فشل ⟨1⟩ من التنزيلات"_s},
     {u"Fallaron ⟨1⟩ descargas"_s},
     {u"⟨1⟩ téléchargements ont échoué"_s},
     {u"⟨1⟩ Downloads fehlgeschlagen"_s},
     {u"Не удалось загрузок: ⟨1⟩"_s},
     {u"⟨1⟩ 个下载失败"_s}
     }}
    },
    {true, u"^(\\d+) downloads are ready$"_s,
     {{
     {u"⟨1⟩ دانلود آماده است"_s},
     {u"⟨1⟩ تنزيلات جاهزة"_s},
     {u"⟨1⟩ descargas están listas"_s},
     {u"⟨1⟩ téléchargements sont prêts"_s},
     {u"⟨1⟩ Downloads sind bereit"_s},
     {u"Готово загрузок: ⟨1⟩"_s},
     {u"⟨1⟩ 个下载已就绪"_s}
     }}
    },
    {true, u"^(\\d+) downloads started$"_s,
     {{
     {u"⟨1⟩ دانلود آغاز شد"_s},
     {u"بدأ ⟨1⟩ من التنزيلات"_s},
     {u"Se iniciaron ⟨1⟩ descargas"_s},
     {u"⟨1⟩ téléchargements ont démarré"_s},
     {u"⟨1⟩ Downloads gestartet"_s},
     {u"Запущено загрузок: ⟨1⟩"_s},
     {u"已开始 ⟨1⟩ 个下载"_s}
     }}
    },
    {true, u"^(\\d+) downloads were cancelled\\.$"_s,
     {{
     {u"⟨1⟩ دانلود لغو شد."_s},
     {u"تم إلغاء ⟨1⟩ من التنزيلات."_s},
     {u"Se cancelaron ⟨1⟩ descargas."_s},
     {u"⟨1⟩ téléchargements ont été annulés."_s},
     {u"⟨1⟩ Downloads wurden abgebrochen."_s},
     {u"Отменено загрузок: ⟨1⟩."_s},
     {u"已取消 ⟨1⟩ 个下载。"_s}
     }}
    },
    {true, u"^(\\d+) downloads? added\\.$"_s,
     {{
     {u"⟨1⟩ دانلود افزوده شد."_s},
     {u"تمت إضافة ⟨1⟩ من التنزيلات."_s},
     {u"Se añadieron ⟨1⟩ descargas."_s},
     {u"⟨1⟩ téléchargements ajoutés."_s},
     {u"⟨1⟩ Downloads hinzugefügt."_s},
     {u"Добавлено загрузок: ⟨1⟩."_s},
     {u"已添加 ⟨1⟩ 个下载。"_s}
     }}
    },
    {true, u"^(\\d+) downloads? added to the queue\\.$"_s,
     {{
     {u"⟨1⟩ دانلود به صف افزوده شد."_s},
     {u"تمت إضافة ⟨1⟩ من التنزيلات إلى القائمة."_s},
     {u"Se añadieron ⟨1⟩ descargas a la cola."_s},
     {u"⟨1⟩ téléchargements ajoutés à la file."_s},
     {u"⟨1⟩ Downloads zur Warteschlange hinzugefügt."_s},
     {u"Добавлено в очередь загрузок: ⟨1⟩."_s},
     {u"已将 ⟨1⟩ 个下载加入队列。"_s}
     }}
    },
    {true, u"^(\\d+) active downloads? cancelled\\.$"_s,
     {{
     {u"⟨1⟩ دانلود فعال لغو شد."_s},
     {u"تم إلغاء ⟨1⟩ من التنزيلات النشطة."_s},
     {u"Se cancelaron ⟨1⟩ descargas activas."_s},
     {u"⟨1⟩ téléchargements actifs ont été annulés."_s},
     {u"⟨1⟩ aktive Downloads wurden abgebrochen."_s},
     {u"Отменено активных загрузок: ⟨1⟩."_s},
     {u"已取消 ⟨1⟩ 个活动下载。"_s}
     }}
    },
    {true, u"^Continue with (\\d+)$"_s,
     {{
     {u"ادامه با ⟨1⟩ پیوند"_s},
     {u"المتابعة مع ⟨1⟩"_s},
     {u"Continuar con ⟨1⟩"_s},
     {u"Continuer avec ⟨1⟩"_s},
     {u"Mit ⟨1⟩ fortfahren"_s},
     {u"Продолжить: ⟨1⟩"_s},
     {u"继续处理 ⟨1⟩ 项"_s}
     }}
    },
    {true, u"^Preparing (yt-dlp|FFmpeg) • (\\d+)%$"_s,
     {{
     {u"در حال آماده‌سازی ⟨1⟩ • ⟨2⟩٪"_s},
     {u"جارٍ تجهيز ⟨1⟩ • ⟨2⟩٪"_s},
     {u"Preparando ⟨1⟩ • ⟨2⟩ %"_s},
     {u"Préparation de ⟨1⟩ • ⟨2⟩ %"_s},
     {u"⟨1⟩ wird vorbereitet • ⟨2⟩ %"_s},
     {u"Подготовка ⟨1⟩ • ⟨2⟩ %"_s},
     {u"正在准备 ⟨1⟩ • ⟨2⟩%"_s}
     }}
    },
    {true, u"^(.+) is active\\. Retry the YouTube link\\.$"_s,
     {{
     {u"⟨1⟩ فعال است؛ پیوند یوتیوب را دوباره امتحان کنید."_s},
     {u"⟨1⟩ نشط؛ أعد محاولة رابط YouTube."_s},
     {u"⟨1⟩ está activo. Vuelve a probar el enlace de YouTube."_s},
     {u"⟨1⟩ est actif. Réessayez le lien YouTube."_s},
     {u"⟨1⟩ ist aktiv. Versuchen Sie den YouTube-Link erneut."_s},
     {u"⟨1⟩ активен. Повторите ссылку YouTube."_s},
     {u"⟨1⟩ 已启用，请重试 YouTube 链接。"_s}
     }}
    },
    {true, u"^(.+) is now the active YouTube account\\.$"_s,
     {{
     {u"⟨1⟩ اکنون حساب فعال یوتیوب است."_s},
     {u"⟨1⟩ هو حساب YouTube النشط الآن."_s},
     {u"⟨1⟩ es ahora la cuenta de YouTube activa."_s},
     {u"⟨1⟩ est maintenant le compte YouTube actif."_s},
     {u"⟨1⟩ ist jetzt das aktive YouTube-Konto."_s},
     {u"⟨1⟩ теперь активный аккаунт YouTube."_s},
     {u"⟨1⟩ 现为活动的 YouTube 账号。"_s}
     }}
    },
    {true, u"^(.+) was refreshed and activated\\.$"_s,
     {{
     {u"⟨1⟩ تازه‌سازی و فعال شد."_s},
     {u"تم تحديث ⟨1⟩ وتنشيطه."_s},
     {u"⟨1⟩ se actualizó y activó."_s},
     {u"⟨1⟩ a été actualisé et activé."_s},
     {u"⟨1⟩ wurde aktualisiert und aktiviert."_s},
     {u"⟨1⟩ обновлён и активирован."_s},
     {u"⟨1⟩ 已刷新并启用。"_s}
     }}
    },
    {true, u"^(.+) was removed from Tavrane\\.$"_s,
     {{
     {u"⟨1⟩ از Tavrane حذف شد."_s},
     {u"تمت إزالة ⟨1⟩ من Tavrane."_s},
     {u"⟨1⟩ se eliminó de Tavrane."_s},
     {u"⟨1⟩ a été supprimé de Tavrane."_s},
     {u"⟨1⟩ wurde aus Tavrane entfernt."_s},
     {u"⟨1⟩ удалён из Tavrane."_s},
     {u"⟨1⟩ 已从 Tavrane 移除。"_s}
     }}
    },
    {true, u"^Updated from the (.+) channel\\.$"_s,
     {{
     {u"از کانال ⟨1⟩ به‌روز شد."_s},
     {u"تم التحديث من قناة ⟨1⟩."_s},
     {u"Actualizado desde el canal ⟨1⟩."_s},
     {u"Mis à jour depuis le canal ⟨1⟩."_s},
     {u"Aus dem Kanal ⟨1⟩ aktualisiert."_s},
     {u"Обновлено из канала ⟨1⟩."_s},
     {u"已从 ⟨1⟩ 通道更新。"_s}
     }}
    },
    {true, u"^Preset \"(.+)\" already exists\\.$"_s,
     {{
     {u"پیش‌تنظیم «⟨1⟩» از قبل وجود دارد."_s},
     {u"الإعداد المسبق «⟨1⟩» موجود بالفعل."_s},
     {u"El preajuste «⟨1⟩» ya existe."_s},
     {u"Le préréglage «⟨1⟩» existe déjà."_s},
     {u"Die Voreinstellung „⟨1⟩“ ist bereits vorhanden."_s},
     {u"Профиль «⟨1⟩» уже существует."_s},
     {u"预设“⟨1⟩”已存在。"_s}
     }}
    },
    {true, u"^Preset \"(.+)\" is ready to use\\.$"_s,
     {{
     {u"پیش‌تنظیم «⟨1⟩» آمادهٔ استفاده است."_s},
     {u"الإعداد المسبق «⟨1⟩» جاهز للاستخدام."_s},
     {u"El preajuste «⟨1⟩» está listo para usarse."_s},
     {u"Le préréglage «⟨1⟩» est prêt à l’emploi."_s},
     {u"Die Voreinstellung „⟨1⟩“ ist einsatzbereit."_s},
     {u"Профиль «⟨1⟩» готов к использованию."_s},
     {u"预设“⟨1⟩”已可使用。"_s}
     }}
    },
    {true, u"^Update available: (.+)$"_s,
     {{
     {u"به‌روزرسانی موجود است: ⟨1⟩"_s},
     {u"يتوفر تحديث: ⟨1⟩"_s},
     {u"Actualización disponible: ⟨1⟩"_s},
     {u"Mise à jour disponible : ⟨1⟩"_s},
     {u"Update verfügbar: ⟨1⟩"_s},
     {u"Доступно обновление: ⟨1⟩"_s},
     {u"有可用更新：⟨1⟩"_s}
     }}
    },
    {true, u"^Settings applied · (\\d+) preferences · (\\d+) presets$"_s,
     {{
     {u"تنظیمات اعمال شد · ⟨1⟩ ترجیح · ⟨2⟩ پیش‌تنظیم"_s},
     {u"تم تطبيق الإعدادات · ⟨1⟩ تفضيلات · ⟨2⟩ إعدادات مسبقة"_s},
     {u"Ajustes aplicados · ⟨1⟩ preferencias · ⟨2⟩ preajustes"_s},
     {u"Paramètres appliqués · ⟨1⟩ préférences · ⟨2⟩ préréglages"_s},
     {u"Einstellungen angewendet · ⟨1⟩ Voreinstellungen · ⟨2⟩ Profile"_s},
     {u"Настройки применены · предпочтений: ⟨1⟩ · профилей: ⟨2⟩"_s},
     {u"设置已应用 · ⟨1⟩ 项偏好 · ⟨2⟩ 个预设"_s}
     }}
    },
    {true, u"^Backed up (\\d+) presets successfully\\.$"_s,
     {{
     {u"⟨1⟩ پیش‌تنظیم با موفقیت پشتیبان‌گیری شد."_s},
     {u"تم نسخ ⟨1⟩ من الإعدادات المسبقة احتياطيًا بنجاح."_s},
     {u"Se guardaron ⟨1⟩ preajustes correctamente."_s},
     {u"⟨1⟩ préréglages sauvegardés avec succès."_s},
     {u"⟨1⟩ Voreinstellungen erfolgreich gesichert."_s},
     {u"Успешно сохранено профилей: ⟨1⟩."_s},
     {u"已成功备份 ⟨1⟩ 个预设。"_s}
     }}
    },
    {true, u"^Restored (\\d+) presets successfully\\.$"_s,
     {{
     {u"⟨1⟩ پیش‌تنظیم با موفقیت بازیابی شد."_s},
     {u"تمت استعادة ⟨1⟩ من الإعدادات المسبقة بنجاح."_s},
     {u"Se restauraron ⟨1⟩ preajustes correctamente."_s},
     {u"⟨1⟩ préréglages restaurés avec succès."_s},
     {u"⟨1⟩ Voreinstellungen erfolgreich wiederhergestellt."_s},
     {u"Успешно восстановлено профилей: ⟨1⟩."_s},
     {u"已成功恢复 ⟨1⟩ 个预设。"_s}
     }}
    },
    {true, u"^Failed to (export|export logs|import|get folder path|open folder|reset app|copy|back up presets|restore presets): (.+)$"_s,
     {{
     {u"⟨a⟩ ناموفق بود: ⟨2⟩"_s},
     {u"فشل ⟨a⟩: ⟨2⟩"_s},
     {u"Error al ⟨a⟩: ⟨2⟩"_s},
     {u"Échec de ⟨a⟩ : ⟨2⟩"_s},
     {u"⟨a⟩ fehlgeschlagen: ⟨2⟩"_s},
     {u"Не удалось: ⟨a⟩: ⟨2⟩"_s},
     {u"⟨a⟩失败：⟨2⟩"_s}
     }}
    },
    {true, u"^Ready \\((\\d+)\\)$"_s,
     {{
     {u"آماده (⟨1⟩)"_s},
     {u"جاهزة (⟨1⟩)"_s},
     {u"Listos (⟨1⟩)"_s},
     {u"Prêts (⟨1⟩)"_s},
     {u"Fertig (⟨1⟩)"_s},
     {u"Готовые (⟨1⟩)"_s},
     {u"现成 (⟨1⟩)"_s}
     }}
    },
    {true, u"^Video \\((\\d+)\\)$"_s,
     {{
     {u"ویدیو (⟨1⟩)"_s},
     {u"فيديو (⟨1⟩)"_s},
     {u"Vídeo (⟨1⟩)"_s},
     {u"Vidéo (⟨1⟩)"_s},
     {u"Video (⟨1⟩)"_s},
     {u"Видео (⟨1⟩)"_s},
     {u"视频 (⟨1⟩)"_s}
     }}
    },
    {true, u"^Audio \\((\\d+)\\)$"_s,
     {{
     {u"صدا (⟨1⟩)"_s},
     {u"صوت (⟨1⟩)"_s},
     {u"Audio (⟨1⟩)"_s},
     {u"Audio (⟨1⟩)"_s},
     {u"Audio (⟨1⟩)"_s},
     {u"Аудио (⟨1⟩)"_s},
     {u"音频 (⟨1⟩)"_s}
     }}
    },
    {true, u"^Subtitles \\((\\d+)\\)$"_s,
     {{
     {u"زیرنویس‌ها (⟨1⟩)"_s},
     {u"الترجمات (⟨1⟩)"_s},
     {u"Subtítulos (⟨1⟩)"_s},
     {u"Sous-titres (⟨1⟩)"_s},
     {u"Untertitel (⟨1⟩)"_s},
     {u"Субтитры (⟨1⟩)"_s},
     {u"字幕 (⟨1⟩)"_s}
     }}
    },
    {false, u"1 final file"_s,
     {{
     {u"1 فایل نهایی"_s},
     {u"ملف نهائي واحد"_s},
     {u"1 archivo final"_s},
     {u"1 fichier final"_s},
     {u"1 Enddatei"_s},
     {u"1 итоговый файл"_s},
     {u"1 个最终文件"_s}
     }}
    },
    {true, u"^(\\d+) final files$"_s,
     {{
     {u"⟨1⟩ فایل نهایی"_s},
     {u"الملفات النهائية: ⟨1⟩"_s},
     {u"⟨1⟩ archivos finales"_s},
     {u"⟨1⟩ fichiers finaux"_s},
     {u"⟨1⟩ Enddateien"_s},
     {u"Итоговых файлов: ⟨1⟩"_s},
     {u"⟨1⟩ 个最终文件"_s}
     }}
    },
    {true, u"^Add (\\d+) outputs$"_s,
     {{
     {u"افزودن ⟨1⟩ خروجی"_s},
     {u"إضافة ⟨1⟩ مُخرجات"_s},
     {u"Añadir ⟨1⟩ salidas"_s},
     {u"Ajouter ⟨1⟩ sorties"_s},
     {u"⟨1⟩ Ausgaben hinzufügen"_s},
     {u"Добавить файлов: ⟨1⟩"_s},
     {u"添加 ⟨1⟩ 个输出"_s}
     }}
    },
    {true, u"^(.+) This choice applies to all (\\d+) items\\.$"_s,
     {{
     {u"⟨1t⟩ این انتخاب برای هر ⟨2⟩ مورد اعمال می‌شود."_s},
     {u"⟨1t⟩ ينطبق هذا الاختيار على العناصر الـ ⟨2⟩ كلها."_s},
     {u"⟨1t⟩ Esta elección se aplica a los ⟨2⟩ elementos."_s},
     {u"⟨1t⟩ Ce choix s’applique aux ⟨2⟩ éléments."_s},
     {u"⟨1t⟩ Diese Auswahl gilt für alle ⟨2⟩ Einträge."_s},
     {u"⟨1t⟩ Этот выбор применяется ко всем элементам (⟨2⟩)."_s},
     {u"⟨1t⟩ 此选择适用于全部 ⟨2⟩ 项。"_s}
     }}
    },
    {true, u"^yt-dlp (.+) is too old for some options, which were left out\\. Update it in Settings\\.$"_s,
     {{
     {u"yt-dlp ⟨1⟩ برای برخی گزینه‌ها قدیمی است و آن گزینه‌ها کنار گذاشته شدند. آن را در تنظیمات به‌روز کنید."_s},
     {u"yt-dlp ⟨1⟩ أقدم من أن يدعم بعض الخيارات، لذا تُركت جانبًا. حدّثه من الإعدادات."_s},
     {u"yt-dlp ⟨1⟩ es demasiado antiguo para algunas opciones, que se han omitido. Actualízalo en Ajustes."_s},
     {u"yt-dlp ⟨1⟩ est trop ancien pour certaines options, qui ont été ignorées. Mettez-le à jour dans les Paramètres."_s},
     {u"yt-dlp ⟨1⟩ ist für einige Optionen zu alt; sie wurden weggelassen. Aktualisieren Sie es in den Einstellungen."_s},
     {u"yt-dlp ⟨1⟩ слишком стар для некоторых параметров, поэтому они пропущены. Обновите его в настройках."_s},
     {u"yt-dlp ⟨1⟩ 版本过旧，不支持部分选项，这些选项已省略。请在设置中更新。"_s}
     }}
    },
    {true, u"^Installed: (.+)$"_s,
     {{
     {u"نصب‌شده: ⟨1⟩"_s},
     {u"مثبّت: ⟨1⟩"_s},
     {u"Instalado: ⟨1⟩"_s},
     {u"Installé : ⟨1⟩"_s},
     {u"Installiert: ⟨1⟩"_s},
     {u"Установлено: ⟨1⟩"_s},
     {u"已安装：⟨1⟩"_s}
     }}
    },
    {true, u"^(\\d+) ready · (\\d+) active$"_s,
     {{
     {u"⟨1⟩ آماده · ⟨2⟩ فعال"_s},
     {u"⟨1⟩ جاهز · ⟨2⟩ نشط"_s},
     {u"⟨1⟩ listas · ⟨2⟩ activas"_s},
     {u"⟨1⟩ prêts · ⟨2⟩ actifs"_s},
     {u"⟨1⟩ fertig · ⟨2⟩ aktiv"_s},
     {u"Готово: ⟨1⟩ · активно: ⟨2⟩"_s},
     {u"⟨1⟩ 个已完成 · ⟨2⟩ 个进行中"_s}
     }}
    },
    {true, u"^(\\d+) total · (.+) · (\\d+) need attention$"_s,
     {{
     {u"مجموع: ⟨1⟩ · ⁨⟨2⟩⁩ · ⟨3⟩ نیازمند بررسی"_s},
     {u"الإجمالي: ⟨1⟩ · ⁨⟨2⟩⁩ · ⟨3⟩ تحتاج إلى مراجعة"_s},
     {u"⟨1⟩ en total · ⟨2⟩ · ⟨3⟩ requieren atención"_s},
     {u"⟨1⟩ au total · ⟨2⟩ · ⟨3⟩ à vérifier"_s},
     {u"⟨1⟩ insgesamt · ⟨2⟩ · ⟨3⟩ brauchen Aufmerksamkeit"_s},
     {u"Всего: ⟨1⟩ · ⟨2⟩ · требуют внимания: ⟨3⟩"_s},
     {u"共 ⟨1⟩ 项 · ⟨2⟩ · ⟨3⟩ 项需要处理"_s}
     }}
    },
    {true, u"^(\\d+) total · (.+)$"_s,
     {{
     {u"مجموع: ⟨1⟩ · ⁨⟨2⟩⁩"_s},
     {u"الإجمالي: ⟨1⟩ · ⁨⟨2⟩⁩"_s},
     {u"⟨1⟩ en total · ⟨2⟩"_s},
     {u"⟨1⟩ au total · ⟨2⟩"_s},
     {u"⟨1⟩ insgesamt · ⟨2⟩"_s},
     {u"Всего: ⟨1⟩ · ⟨2⟩"_s},
     {u"共 ⟨1⟩ 项 · ⟨2⟩"_s}
     }}
    },
    {true, u"^(\\d+) downloads are still running\\. Installing now stops them; you can retry them after the update\\.$"_s,
     {{
     {u"⟨1⟩ دانلود هنوز در حال اجراست. نصب در این لحظه آن‌ها را متوقف می‌کند؛ پس از به‌روزرسانی می‌توانید دوباره امتحانشان کنید."_s},
     {u"لا تزال ⟨1⟩ تنزيلات قيد التشغيل. التثبيت الآن يوقفها، ويمكنك إعادة محاولتها بعد التحديث."_s},
     {u"Todavía hay ⟨1⟩ descargas en curso. Instalar ahora las detiene; podrás reintentarlas después de la actualización."_s},
     {u"⟨1⟩ téléchargements sont encore en cours. Installer maintenant les arrête ; vous pourrez les relancer après la mise à jour."_s},
     {u"⟨1⟩ Downloads laufen noch. Die Installation beendet sie; nach dem Update können Sie sie erneut versuchen."_s},
     {u"Ещё выполняются загрузки: ⟨1⟩. Установка сейчас остановит их; после обновления их можно повторить."_s},
     {u"仍有 ⟨1⟩ 个下载正在进行。现在安装会停止这些下载；更新后可以重试。"_s}
     }}
    },
    {true, u"^(\\d+) item\\(s\\) will be removed from this list\\.$"_s,
     {{
     {u"⟨1⟩ مورد از این فهرست حذف می‌شود."_s},
     {u"ستتم إزالة ⟨1⟩ من العناصر من هذه القائمة."_s},
     {u"Se quitarán ⟨1⟩ elementos de esta lista."_s},
     {u"⟨1⟩ élément(s) seront retirés de cette liste."_s},
     {u"⟨1⟩ Einträge werden aus dieser Liste entfernt."_s},
     {u"Из списка будет удалено элементов: ⟨1⟩."_s},
     {u"将从此列表中移除 ⟨1⟩ 项。"_s}
     }}
    },
    {false, u"1 subtitle file"_s,
     {{
     {u"1 فایل زیرنویس"_s},
     {u"ملف ترجمة واحد"_s},
     {u"1 archivo de subtítulos"_s},
     {u"1 fichier de sous-titres"_s},
     {u"1 Untertiteldatei"_s},
     {u"1 файл субтитров"_s},
     {u"1 个字幕文件"_s}
     }}
    },
    {true, u"^(\\d+) subtitle files$"_s,
     {{
     {u"⟨1⟩ فایل زیرنویس"_s},
     {u"ملفات الترجمة: ⟨1⟩"_s},
     {u"⟨1⟩ archivos de subtítulos"_s},
     {u"⟨1⟩ fichiers de sous-titres"_s},
     {u"⟨1⟩ Untertiteldateien"_s},
     {u"Файлов субтитров: ⟨1⟩"_s},
     {u"⟨1⟩ 个字幕文件"_s}
     }}
    },
    {true, u"^(\\S+) resolution$"_s,
     {{
     {u"وضوح ⟨1⟩"_s},
     {u"دقة ⟨1⟩"_s},
     {u"Resolución ⟨1⟩"_s},
     {u"Résolution ⟨1⟩"_s},
     {u"Auflösung ⟨1⟩"_s},
     {u"Разрешение ⟨1⟩"_s},
     {u"⟨1⟩ 分辨率"_s}
     }}
    },
    {true, u"^(\\S+) kbps audio$"_s,
     {{
     {u"صدای ⟨1⟩ kbps"_s},
     {u"صوت ⟨1⟩ kbps"_s},
     {u"Audio de ⟨1⟩ kbps"_s},
     {u"Audio ⟨1⟩ kbps"_s},
     {u"Audio mit ⟨1⟩ kbps"_s},
     {u"Аудио ⟨1⟩ kbps"_s},
     {u"⟨1⟩ kbps 音频"_s}
     }}
    },
    {true, u"^(.+) · (Video \\+ audio|Audio|Video only|Separate streams) · (.+)$"_s,
     {{
     {u"⁨⟨1⟩⁩ · ⟨2t⟩ · ⁨⟨3⟩⁩"_s},
     {u"⁨⟨1⟩⁩ · ⟨2t⟩ · ⁨⟨3⟩⁩"_s},
     {u"⟨1⟩ · ⟨2t⟩ · ⟨3⟩"_s},
     {u"⟨1⟩ · ⟨2t⟩ · ⟨3⟩"_s},
     {u"⟨1⟩ · ⟨2t⟩ · ⟨3⟩"_s},
     {u"⟨1⟩ · ⟨2t⟩ · ⟨3⟩"_s},
     {u"⟨1⟩ · ⟨2t⟩ · ⟨3⟩"_s}
     }}
    },
    {true, u"^(.+) · (Video \\+ audio|Audio|Video only|Separate streams)$"_s,
     {{
     {u"⁨⟨1⟩⁩ · ⟨2t⟩"_s},
     {u"⁨⟨1⟩⁩ · ⟨2t⟩"_s},
     {u"⟨1⟩ · ⟨2t⟩"_s},
     {u"⟨1⟩ · ⟨2t⟩"_s},
     {u"⟨1⟩ · ⟨2t⟩"_s},
     {u"⟨1⟩ · ⟨2t⟩"_s},
     {u"⟨1⟩ · ⟨2t⟩"_s}
     }}
    },
    {true, u"^(Video \\+ audio|Audio|Video only|Separate streams) · (.+)$"_s,
     {{
     {u"⟨1t⟩ · ⁨⟨2⟩⁩"_s},
     {u"⟨1t⟩ · ⁨⟨2⟩⁩"_s},
     {u"⟨1t⟩ · ⟨2⟩"_s},
     {u"⟨1t⟩ · ⟨2⟩"_s},
     {u"⟨1t⟩ · ⟨2⟩"_s},
     {u"⟨1t⟩ · ⟨2⟩"_s},
     {u"⟨1t⟩ · ⟨2⟩"_s}
     }}
    },
    // A format's codec title: the codec (or "Unknown codec"), its container and "+ audio" when
    // the stream carries sound.
    {true, u"^(.+) • ([A-Z0-9]+) \\+ audio$"_s,
     {{
     {u"⟨1t⟩ • ⟨2⟩ + صدا"_s},
     {u"⟨1t⟩ • ⟨2⟩ + صوت"_s},
     {u"⟨1t⟩ • ⟨2⟩ + audio"_s},
     {u"⟨1t⟩ • ⟨2⟩ + audio"_s},
     {u"⟨1t⟩ • ⟨2⟩ + Audio"_s},
     {u"⟨1t⟩ • ⟨2⟩ + аудио"_s},
     {u"⟨1t⟩ • ⟨2⟩ + 音频"_s}
     }}
    },
    {true, u"^(Unknown codec) • ([A-Z0-9]+)$"_s,
     {{
     {u"⟨1t⟩ • ⟨2⟩"_s},
     {u"⟨1t⟩ • ⟨2⟩"_s},
     {u"⟨1t⟩ • ⟨2⟩"_s},
     {u"⟨1t⟩ • ⟨2⟩"_s},
     {u"⟨1t⟩ • ⟨2⟩"_s},
     {u"⟨1t⟩ • ⟨2⟩"_s},
     {u"⟨1t⟩ • ⟨2⟩"_s}
     }}
    },
    {true, u"^(\\S+) • (Original) • (Automatic|Published)(.*)$"_s,
     {{
     {u"⟨1⟩ • ⟨2t⟩ • ⟨3t⟩⟨4⟩"_s},
     {u"⟨1⟩ • ⟨2t⟩ • ⟨3t⟩⟨4⟩"_s},
     {u"⟨1⟩ • ⟨2t⟩ • ⟨3t⟩⟨4⟩"_s},
     {u"⟨1⟩ • ⟨2t⟩ • ⟨3t⟩⟨4⟩"_s},
     {u"⟨1⟩ • ⟨2t⟩ • ⟨3t⟩⟨4⟩"_s},
     {u"⟨1⟩ • ⟨2t⟩ • ⟨3t⟩⟨4⟩"_s},
     {u"⟨1⟩ • ⟨2t⟩ • ⟨3t⟩⟨4⟩"_s}
     }}
    },
    {true, u"^(\\S+) • (Automatic|Published)(.*)$"_s,
     {{
     {u"⟨1⟩ • ⟨2t⟩⟨3⟩"_s},
     {u"⟨1⟩ • ⟨2t⟩⟨3⟩"_s},
     {u"⟨1⟩ • ⟨2t⟩⟨3⟩"_s},
     {u"⟨1⟩ • ⟨2t⟩⟨3⟩"_s},
     {u"⟨1⟩ • ⟨2t⟩⟨3⟩"_s},
     {u"⟨1⟩ • ⟨2t⟩⟨3⟩"_s},
     {u"⟨1⟩ • ⟨2t⟩⟨3⟩"_s}
     }}
    },
    {true, u"^Recording (\\S+) and more severe events • (\\d+) visible$"_s,
     {{
     {u"ثبت رویدادهای ⟨1⟩ و شدیدتر • ⟨2⟩ مورد نمایان"_s},
     {u"تسجيل أحداث ⟨1⟩ وما هو أشد • ⟨2⟩ ظاهرة"_s},
     {u"Se registran eventos ⟨1⟩ y más graves • ⟨2⟩ visibles"_s},
     {u"Enregistrement des événements ⟨1⟩ et plus graves • ⟨2⟩ visibles"_s},
     {u"Protokolliert ⟨1⟩ und schwerere Ereignisse • ⟨2⟩ sichtbar"_s},
     {u"Записываются события ⟨1⟩ и серьёзнее • видно: ⟨2⟩"_s},
     {u"记录 ⟨1⟩ 及更严重的事件 • 显示 ⟨2⟩ 条"_s}
     }}
    },
    {true, u"^(Jan|Feb|Mar|Apr|May|Jun|Jul|Aug|Sep|Oct|Nov|Dec) (\\d+) · (\\d\\d:\\d\\d)$"_s,
     {{
     {u"⟨2⟩ ⟨m⟩ · ⟨3⟩"_s},
     {u"⟨2⟩ ⟨m⟩ · ⟨3⟩"_s},
     {u"⟨2⟩ ⟨m⟩ · ⟨3⟩"_s},
     {u"⟨2⟩ ⟨m⟩ · ⟨3⟩"_s},
     {u"⟨2⟩. ⟨m⟩ · ⟨3⟩"_s},
     {u"⟨2⟩ ⟨m⟩ · ⟨3⟩"_s},
     {u"⟨m⟩⟨2⟩日 · ⟨3⟩"_s}
     }}
    },
    {true, u"^In the same tab, open (\\S+)/robots\\.txt, then export only YouTube cookies in Netscape format\\.$"_s,
     {{
     {u"در همان زبانه ⟨1⟩/robots.txt را باز کنید، سپس فقط کوکی‌های یوتیوب را با قالب Netscape خروجی بگیرید."_s},
     {u"في علامة التبويب نفسها افتح ⟨1⟩/robots.txt، ثم صدّر ملفات تعريف الارتباط الخاصة بـ YouTube فقط بتنسيق Netscape."_s},
     {u"En la misma pestaña, abre ⟨1⟩/robots.txt y exporta solo las cookies de YouTube en formato Netscape."_s},
     {u"Dans le même onglet, ouvrez ⟨1⟩/robots.txt, puis exportez uniquement les cookies YouTube au format Netscape."_s},
     {u"Öffnen Sie im selben Tab ⟨1⟩/robots.txt und exportieren Sie dann nur die YouTube-Cookies im Netscape-Format."_s},
     {u"В той же вкладке откройте ⟨1⟩/robots.txt, затем экспортируйте только файлы cookie YouTube в формате Netscape."_s},
     {u"在同一标签页中打开 ⟨1⟩/robots.txt，然后仅导出 Netscape 格式的 YouTube Cookie。"_s}
     }}
    },
    {true, u"^Sign out (.+)\\?$"_s,
     {{
     {u"خروج از حساب ⟨1⟩؟"_s},
     {u"تسجيل الخروج من ⟨1⟩؟"_s},
     {u"¿Cerrar la sesión de ⟨1⟩?"_s},
     {u"Se déconnecter de ⟨1⟩ ?"_s},
     {u"⟨1⟩ abmelden?"_s},
     {u"Выйти из аккаунта ⟨1⟩?"_s},
     {u"退出 ⟨1⟩？"_s}
     }}
    },
    {true, u"^Error: (.+)$"_s,
     {{
     {u"خطا: ⟨1⟩"_s},
     {u"خطأ: ⟨1⟩"_s},
     {u"Error: ⟨1⟩"_s},
     {u"Erreur : ⟨1⟩"_s},
     {u"Fehler: ⟨1⟩"_s},
     {u"Ошибка: ⟨1⟩"_s},
     {u"错误：⟨1⟩"_s}
     }}
    },
    {true, u"^Failed to reset app: (.+)\nStill on disk: (.+)$"_s,
     {{
     {u"بازنشانی برنامه ناموفق بود: ⟨1⟩\nهنوز روی دیسک مانده: ⟨2⟩"_s},
     {u"فشل إعادة ضبط التطبيق: ⟨1⟩\nما زال على القرص: ⟨2⟩"_s},
     {u"Error al restablecer la aplicación: ⟨1⟩\nSigue en el disco: ⟨2⟩"_s},
     {u"Échec de la réinitialisation de l’application : ⟨1⟩\nToujours sur le disque : ⟨2⟩"_s},
     {u"Zurücksetzen der App fehlgeschlagen: ⟨1⟩\nNoch auf dem Datenträger: ⟨2⟩"_s},
     {u"Не удалось: сбросить приложение: ⟨1⟩\nОсталось на диске: ⟨2⟩"_s},
     {u"重置应用失败：⟨1⟩\n仍在磁盘上：⟨2⟩"_s}
     }}
    },
    {true, u"^Preset \"(.+)\" could not be saved\\.$"_s,
     {{
     {u"پیش‌تنظیم «⟨1⟩» ذخیره نشد."_s},
     {u"تعذّر حفظ الإعداد المسبق «⟨1⟩»."_s},
     {u"No se pudo guardar el preajuste «⟨1⟩»."_s},
     {u"Impossible d’enregistrer le préréglage «⟨1⟩»."_s},
     {u"Die Voreinstellung „⟨1⟩“ konnte nicht gespeichert werden."_s},
     {u"Не удалось сохранить профиль «⟨1⟩»."_s},
     {u"无法保存预设“⟨1⟩”。"_s}
     }}
    },
    {true, u"^(\\d+) of (\\d+) downloads added; (\\d+) could not be queued\\. (.+)$"_s,
     {{
     {u"⟨1⟩ از ⟨2⟩ دانلود افزوده شد؛ ⟨3⟩ دانلود به صف افزوده نشد. ⟨4t⟩"_s},
     {u"أُضيف ⟨1⟩ من أصل ⟨2⟩ من التنزيلات؛ وتعذّرت إضافة ⟨3⟩ إلى قائمة الانتظار. ⟨4t⟩"_s},
     {u"Se añadieron ⟨1⟩ de ⟨2⟩ descargas; ⟨3⟩ no se pudieron poner en cola. ⟨4t⟩"_s},
     {u"⟨1⟩ téléchargements sur ⟨2⟩ ajoutés ; ⟨3⟩ n’ont pas pu être mis en file d’attente. ⟨4t⟩"_s},
     {u"⟨1⟩ von ⟨2⟩ Downloads hinzugefügt; ⟨3⟩ konnten nicht in die Warteschlange gestellt werden. ⟨4t⟩"_s},
     {u"Добавлено загрузок: ⟨1⟩ из ⟨2⟩; не удалось поставить в очередь: ⟨3⟩. ⟨4t⟩"_s},
     {u"已添加 ⟨1⟩/⟨2⟩ 个下载；⟨3⟩ 个无法加入队列。⟨4t⟩"_s}
     }}
    },
    {true, u"^(\\d+) downloads? could not be queued\\.$"_s,
     {{
     {u"⟨1⟩ دانلود به صف افزوده نشد."_s},
     {u"تعذّرت إضافة ⟨1⟩ من التنزيلات إلى القائمة."_s},
     {u"No se pudieron poner en cola ⟨1⟩ descargas."_s},
     {u"⟨1⟩ téléchargements n’ont pas pu être mis en file."_s},
     {u"⟨1⟩ Downloads konnten nicht eingereiht werden."_s},
     {u"Не удалось поставить в очередь загрузок: ⟨1⟩."_s},
     {u"⟨1⟩ 个下载无法加入队列。"_s}
     }}
    },
    {true, u"^(\\d+) active downloads? could not be cancelled\\.$"_s,
     {{
     {u"⟨1⟩ دانلود فعال لغو نشد."_s},
     {u"تعذّر إلغاء ⟨1⟩ من التنزيلات النشطة."_s},
     {u"No se pudieron cancelar ⟨1⟩ descargas activas."_s},
     {u"⟨1⟩ téléchargements actifs n’ont pas pu être annulés."_s},
     {u"⟨1⟩ aktive Downloads konnten nicht abgebrochen werden."_s},
     {u"Не удалось отменить активных загрузок: ⟨1⟩."_s},
     {u"⟨1⟩ 个活动下载无法取消。"_s}
     }}
    },
    {true, u"^(\\d+) downloads? could not be removed\\.$"_s,
     {{
     {u"⟨1⟩ دانلود حذف نشد."_s},
     {u"تعذّرت إزالة ⟨1⟩ من التنزيلات."_s},
     {u"No se pudieron eliminar ⟨1⟩ descargas."_s},
     {u"⟨1⟩ téléchargements n’ont pas pu être supprimés."_s},
     {u"⟨1⟩ Downloads konnten nicht entfernt werden."_s},
     {u"Не удалось удалить загрузок: ⟨1⟩."_s},
     {u"⟨1⟩ 个下载无法移除。"_s}
     }}
    },
    {true, u"^(\\d+ (?:active )?downloads? (?:added to the queue|cancelled|removed)\\.) (\\d+ (?:active )?downloads? could not be (?:queued|cancelled|removed)\\.)$"_s,
     {{
     {u"⟨1t⟩ ⟨2t⟩"_s},
     {u"⟨1t⟩ ⟨2t⟩"_s},
     {u"⟨1t⟩ ⟨2t⟩"_s},
     {u"⟨1t⟩ ⟨2t⟩"_s},
     {u"⟨1t⟩ ⟨2t⟩"_s},
     {u"⟨1t⟩ ⟨2t⟩"_s},
     {u"⟨1t⟩⟨2t⟩"_s}
     }}
    },
    };
    return list;
}

const QHash<QString, std::array<QString, 7>>& actions() {
    static const QHash<QString, std::array<QString, 7>> table{
    {u"export"_s, {u"خروجی گرفتن"_s, u"التصدير"_s, u"exportar"_s, u"l’export"_s, u"Export"_s, u"экспортировать"_s, u"导出"_s}},
    {u"export logs"_s, {u"خروجی گرفتن لاگ‌ها"_s, u"تصدير السجلات"_s, u"exportar registros"_s, u"l’export des journaux"_s, u"Protokollexport"_s, u"экспортировать журналы"_s, u"导出日志"_s}},
    {u"import"_s, {u"وارد کردن"_s, u"الاستيراد"_s, u"importar"_s, u"l’import"_s, u"Import"_s, u"импортировать"_s, u"导入"_s}},
    {u"get folder path"_s, {u"دریافت مسیر پوشه"_s, u"جلب مسار المجلد"_s, u"obtener la ruta de la carpeta"_s, u"la lecture du chemin du dossier"_s, u"Lesen des Ordnerpfads"_s, u"получить путь к папке"_s, u"获取文件夹路径"_s}},
    {u"open folder"_s, {u"باز کردن پوشه"_s, u"فتح المجلد"_s, u"abrir la carpeta"_s, u"l’ouverture du dossier"_s, u"Öffnen des Ordners"_s, u"открыть папку"_s, u"打开文件夹"_s}},
    {u"reset app"_s, {u"بازنشانی برنامه"_s, u"إعادة ضبط التطبيق"_s, u"restablecer la aplicación"_s, u"la réinitialisation de l’application"_s, u"Zurücksetzen der App"_s, u"сбросить приложение"_s, u"重置应用"_s}},
    {u"copy"_s, {u"کپی کردن"_s, u"النسخ"_s, u"copiar"_s, u"la copie"_s, u"Kopieren"_s, u"копировать"_s, u"复制"_s}},
    {u"back up presets"_s, {u"پشتیبان‌گیری پیش‌تنظیم‌ها"_s, u"نسخ الإعدادات المسبقة احتياطيًا"_s, u"guardar los preajustes"_s, u"la sauvegarde des préréglages"_s, u"Sichern der Voreinstellungen"_s, u"создать резервную копию профилей"_s, u"备份预设"_s}},
    {u"restore presets"_s, {u"بازیابی پیش‌تنظیم‌ها"_s, u"استعادة الإعدادات المسبقة"_s, u"restaurar los preajustes"_s, u"la restauration des préréglages"_s, u"Wiederherstellen der Voreinstellungen"_s, u"восстановить профили"_s, u"恢复预设"_s}},
    };
    return table;
}

// Month abbreviations as dates are written for the library ("Dec 10 · 00:30"), per language.
const QHash<QString, std::array<QString, 7>>& months() {
    static const QHash<QString, std::array<QString, 7>> table{
    {u"Jan"_s, {u"ژانویه"_s, u"يناير"_s, u"ene"_s, u"janv."_s, u"Jan."_s, u"янв."_s, u"1月"_s}},
    {u"Feb"_s, {u"فوریه"_s, u"فبراير"_s, u"feb"_s, u"févr."_s, u"Feb."_s, u"февр."_s, u"2月"_s}},
    {u"Mar"_s, {u"مارس"_s, u"مارس"_s, u"mar"_s, u"mars"_s, u"März"_s, u"марта"_s, u"3月"_s}},
    {u"Apr"_s, {u"آوریل"_s, u"أبريل"_s, u"abr"_s, u"avr."_s, u"Apr."_s, u"апр."_s, u"4月"_s}},
    {u"May"_s, {u"مه"_s, u"مايو"_s, u"may"_s, u"mai"_s, u"Mai"_s, u"мая"_s, u"5月"_s}},
    {u"Jun"_s, {u"ژوئن"_s, u"يونيو"_s, u"jun"_s, u"juin"_s, u"Juni"_s, u"июня"_s, u"6月"_s}},
    {u"Jul"_s, {u"ژوئیه"_s, u"يوليو"_s, u"jul"_s, u"juil."_s, u"Juli"_s, u"июля"_s, u"7月"_s}},
    {u"Aug"_s, {u"اوت"_s, u"أغسطس"_s, u"ago"_s, u"août"_s, u"Aug."_s, u"авг."_s, u"8月"_s}},
    {u"Sep"_s, {u"سپتامبر"_s, u"سبتمبر"_s, u"sept"_s, u"sept."_s, u"Sept."_s, u"сент."_s, u"9月"_s}},
    {u"Oct"_s, {u"اکتبر"_s, u"أكتوبر"_s, u"oct"_s, u"oct."_s, u"Okt."_s, u"окт."_s, u"10月"_s}},
    {u"Nov"_s, {u"نوامبر"_s, u"نوفمبر"_s, u"nov"_s, u"nov."_s, u"Nov."_s, u"нояб."_s, u"11月"_s}},
    {u"Dec"_s, {u"دسامبر"_s, u"ديسمبر"_s, u"dic"_s, u"déc."_s, u"Dez."_s, u"дек."_s, u"12月"_s}},
    };
    return table;
}

// The rules' expressions, compiled once; anchored so that "$" cannot match before a final line break.
const QList<QRegularExpression>& expressions() {
    static const QList<QRegularExpression> compiled = [] {
        QList<QRegularExpression> list;
        for (const Rule& rule : rules()) {
            list.append(rule.isPattern ? QRegularExpression(QRegularExpression::anchoredPattern(rule.matcher)) : QRegularExpression());
        }
        return list;
    }();
    return compiled;
}

// Fills the markers of `output` in one pass, so that a captured text that happens to hold a
// marker stays as it is.
QString fill(const QString& output, const QRegularExpressionMatch& match, int column,
             const std::function<QString(const QString&)>& translate) {
    QString filled;
    qsizetype at = 0;
    while (at < output.size()) {
        const qsizetype open = output.indexOf(u'⟨', at);
        const qsizetype close = open < 0 ? -1 : output.indexOf(u'⟩', open);
        if (close < 0) {
            filled += QStringView(output).mid(at);
            break;
        }
        filled += QStringView(output).mid(at, open - at);
        const QString marker = output.mid(open + 1, close - open - 1);
        if (marker == u"m"_s) {
            const QString month = match.captured(1);
            const auto found = months().constFind(month);
            filled += found == months().constEnd() ? month : found->at(std::size_t(column));
        } else if (marker == u"a"_s) {
            const QString first = match.captured(1);
            const auto action = actions().constFind(first);
            filled += action == actions().constEnd() ? first : action->at(std::size_t(column));
        } else if (marker.endsWith(u't')) {
            filled += translate(match.captured(marker.chopped(1).toInt()));
        } else {
            filled += match.captured(marker.toInt());
        }
        at = close + 1;
    }
    return filled;
}

}  // namespace

std::optional<QString> apply(const QString& text, int column, const std::function<QString(const QString&)>& translate) {
    const QList<Rule>& list = rules();
    for (qsizetype i = 0; i < list.size(); ++i) {
        const Rule& rule = list.at(i);
        const QStringList& outputs = rule.outputs.at(std::size_t(column));
        if (!rule.isPattern) {
            if (text == rule.matcher) {
                return outputs.first();
            }
            continue;
        }
        const QRegularExpressionMatch match = expressions().at(i).match(text);
        if (!match.hasMatch()) {
            continue;
        }
        const bool second = outputs.size() > 1 && match.captured(2) == u"available"_s;
        return fill(second ? outputs.at(1) : outputs.first(), match, column, translate);
    }
    return std::nullopt;
}

}  // namespace translation_pattern_rules
