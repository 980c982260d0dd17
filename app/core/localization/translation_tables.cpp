#include "core/localization/translation_tables.h"

using namespace Qt::StringLiterals;

namespace translation_tables {

namespace {

const QStringList kColumns{u"fa"_s, u"ar"_s, u"es"_s, u"fr"_s, u"de"_s, u"ru"_s, u"zh"_s};

// Turns rows of (English, seven translations) into one map per language code.
LanguageTable byLanguage(const QList<std::pair<QString, Row>>& rows) {
    LanguageTable table;
    for (const auto& [english, translations] : rows) {
        for (int column = 0; column < kColumns.size(); ++column) {
            table[kColumns.at(column)].insert(english, translations.at(std::size_t(column)));
        }
    }
    return table;
}

}  // namespace

std::optional<int> columnOf(const QString& languageCode) {
    const qsizetype column = kColumns.indexOf(languageCode);
    return column < 0 ? std::nullopt : std::optional<int>(int(column));
}

const std::array<LanguageTable, 3>& languageTables() {
    static const std::array<LanguageTable, 3> tables{
        byLanguage({
            {u"Home"_s, {u"خانه"_s, u"الرئيسية"_s, u"Inicio"_s, u"Accueil"_s, u"Start"_s, u"Главная"_s, u"主页"_s}},
            {u"Cancel"_s, {u"لغو"_s, u"إلغاء"_s, u"Cancelar"_s, u"Annuler"_s, u"Abbrechen"_s, u"Отмена"_s, u"取消"_s}},
            {u"Search title or URL"_s,
             {u"جست‌وجوی عنوان یا نشانی"_s, u"ابحث عن العنوان أو الرابط"_s, u"Buscar título o URL"_s,
              u"Rechercher un titre ou une URL"_s, u"Titel oder URL suchen"_s, u"Поиск по названию или URL"_s,
              u"搜索标题或网址"_s}},
            {u"Loading…"_s,
             {u"در حال بارگذاری…"_s, u"جارٍ التحميل…"_s, u"Cargando…"_s, u"Chargement…"_s, u"Wird geladen…"_s,
              u"Загрузка…"_s, u"加载中…"_s}},
            {u"History"_s,
             {u"تاریخچه"_s, u"السجل"_s, u"Historial"_s, u"Historique"_s, u"Verlauf"_s, u"История"_s, u"历史记录"_s}},
        }),
        byLanguage({
            {u"Downloads & accounts"_s,
             {u"دانلودها و حساب‌ها"_s, u"التنزيلات والحسابات"_s, u"Descargas y cuentas"_s,
              u"Téléchargements et comptes"_s, u"Downloads und Konten"_s, u"Загрузки и аккаунты"_s, u"下载与账号"_s}},
            {u"Anonymous mode · safest default"_s,
             {u"حالت ناشناس · امن‌ترین پیش‌فرض"_s, u"الوضع المجهول · الإعداد الافتراضي الأكثر أمانًا"_s,
              u"Modo anónimo · opción predeterminada más segura"_s, u"Mode anonyme · choix par défaut le plus sûr"_s,
              u"Anonymer Modus · sicherste Voreinstellung"_s, u"Анонимный режим · самый безопасный вариант"_s,
              u"匿名模式 · 最安全的默认选项"_s}},
        }),
        byLanguage({
            {u"Default"_s,
             {u"پیش‌فرض"_s, u"افتراضي"_s, u"Predeterminada"_s, u"Par défaut"_s, u"Standard"_s, u"По умолчанию"_s,
              u"默认"_s}},
            {u"History"_s,
             {u"تاریخچه"_s, u"السجل"_s, u"Historial"_s, u"Historique"_s, u"Verlauf"_s, u"История"_s, u"历史记录"_s}},
        }),
    };
    return tables;
}

const QHash<QString, Row>& workflowTable() {
    static const QHash<QString, Row> table{
        {u"Paste a complete HTTP or HTTPS link."_s,
         {u"یک پیوند کامل HTTP یا HTTPS جایگذاری کنید."_s, u"الصق رابط HTTP أو HTTPS كاملًا."_s,
          u"Pega un enlace HTTP o HTTPS completo."_s, u"Collez un lien HTTP ou HTTPS complet."_s,
          u"Fügen Sie einen vollständigen HTTP- oder HTTPS-Link ein."_s, u"Вставьте полную ссылку HTTP или HTTPS."_s,
          u"请粘贴完整的 HTTP 或 HTTPS 链接。"_s}},
        {u"FFmpeg not found"_s,
         {u"FFmpeg پیدا نشد"_s, u"لم يتم العثور على FFmpeg"_s, u"No se encontró FFmpeg"_s, u"FFmpeg est introuvable"_s,
          u"FFmpeg wurde nicht gefunden"_s, u"FFmpeg не найден"_s, u"未找到 FFmpeg"_s}},
        {u"Checking the built-in tools…"_s,
         {u"در حال بررسی ابزارهای داخلی…"_s, u"جارٍ فحص الأدوات المضمّنة…"_s, u"Comprobando las herramientas integradas…"_s,
          u"Vérification des outils intégrés…"_s, u"Integrierte Werkzeuge werden geprüft…"_s,
          u"Проверка встроенных инструментов…"_s, u"正在检查内置工具…"_s}},
    };
    return table;
}

}  // namespace translation_tables
