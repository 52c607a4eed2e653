#include "ui/report_texts.h"

#include <QCoreApplication>
#include <QStringList>

namespace zellmar::ui {

namespace {

constexpr const char* kContext = "ReportText";
constexpr int kMaxDepth = 3;

// As the engine writes them, without "\r" and without line ends at the end.
constexpr const char* kPatterns[] = {
    QT_TRANSLATE_NOOP("ReportText", "黑"),
    QT_TRANSLATE_NOOP("ReportText", "白"),
    QT_TRANSLATE_NOOP("ReportText", "提示:"),
    QT_TRANSLATE_NOOP("ReportText", "TURN%1%2,%3"),
    QT_TRANSLATE_NOOP("ReportText", "INFO:禁,,,,"),
    QT_TRANSLATE_NOOP("ReportText", "INFO:free,,,,"),
    QT_TRANSLATE_NOOP("ReportText", "[提示]轮到玩家下子或者执行命令，，"),
    QT_TRANSLATE_NOOP("ReportText",
                      "[提示]:计算机在思考中，，P %1 D %2，用时%3/%4秒，产生节点数%5，\n"
                      "当前%6棋的最佳下子列表:%7"),
    QT_TRANSLATE_NOOP("ReportText", "[提示]:证明%1棋的胜负中，，节点数%2，每秒%3，用时%4/%5秒"),
    QT_TRANSLATE_NOOP("ReportText", "计算机输(禁手)!"),
    QT_TRANSLATE_NOOP("ReportText", "%1棋赢"),
    QT_TRANSLATE_NOOP("ReportText", "%1棋输(禁手)"),
    QT_TRANSLATE_NOOP("ReportText", "游戏已经结束!"),
    QT_TRANSLATE_NOOP("ReportText", "游戏已经结束!!"),
    QT_TRANSLATE_NOOP("ReportText", "C_GO:\n游戏已经结束!"),
    QT_TRANSLATE_NOOP("ReportText", "WM_USER_VCFVCT_SOLVE:\n游戏已经结束!此棋局不能求解!"),
    QT_TRANSLATE_NOOP("ReportText", " WM_USER_VCFVCT_SOLVE:\n求到%1棋的VCF、VCT解:%2%3[%4]子!"),
    QT_TRANSLATE_NOOP("ReportText", " WM_USER_VCF_VCT_SOLVE:\n没有找到当前棋局%1棋的VCF/VCT解!"),
    QT_TRANSLATE_NOOP("ReportText", "计算线程在运行中，无法完成%1操作"),
    QT_TRANSLATE_NOOP("ReportText", "%1\n当前棋局未改变。"),
    QT_TRANSLATE_NOOP("ReportText", "%1中没有棋谱"),
    QT_TRANSLATE_NOOP("ReportText", "%1太长，不是棋谱"),
    QT_TRANSLATE_NOOP("ReportText", "%1第%2行有错:\n%3"),
    QT_TRANSLATE_NOOP("ReportText", "%1有错:\n%2"),
    QT_TRANSLATE_NOOP("ReportText", "无法读取%1:\n%2"),
    QT_TRANSLATE_NOOP("ReportText", "无法保存%1:\n%2"),
    QT_TRANSLATE_NOOP("ReportText", "棋谱文件“%1”"),
    QT_TRANSLATE_NOOP("ReportText", "剪贴板"),
    QT_TRANSLATE_NOOP("ReportText", "用户最先执白击败Zellmar可以获得悬赏金%1￥!!点此处查看详情!!"),
    QT_TRANSLATE_NOOP("ReportText",
                      "有新版本!程序所在的目录不可写,无法自动升级,点此处去主页下载!!"),
    QT_TRANSLATE_NOOP("ReportText", "机器人自动升级失败，请自行去官方网站升级"),
};

// Where a "%n" starts at `i`.
bool placeholderAt(const QString& text, qsizetype i) {
    return text[i] == QLatin1Char('%') && i + 1 < text.size() && text[i + 1] >= u'1' &&
           text[i + 1] <= u'9';
}

// The fixed pieces of a pattern: its text cut at each "%n".
QStringList literalPieces(const QString& source) {
    QStringList pieces{QString()};
    for (qsizetype i = 0; i < source.size(); ++i) {
        if (placeholderAt(source, i)) {
            pieces << QString();
            ++i;
        } else {
            pieces.back() += source[i];
        }
    }
    return pieces;
}

// One character on from `i`, a surrogate pair counting as one.
qsizetype nextCharacter(QStringView text, qsizetype i) {
    if (text[i].isHighSurrogate() && i + 1 < text.size() && text[i + 1].isLowSurrogate())
        return i + 2;
    return i + 1;
}

// Whether `text` from `at` to its end is piece `k` and the pieces after it,
// each "%n" between them one character or more, the shortest that lets the
// rest match, as a lazy regular expression would take them. The varying
// parts are appended to `parts`.
bool matchesFrom(QStringView text, qsizetype at, const QStringList& pieces, qsizetype k,
                 QStringList& parts) {
    if (!text.sliced(at).startsWith(pieces[k])) return false;
    at += pieces[k].size();
    if (k + 1 == pieces.size()) return at == text.size();
    for (qsizetype end = at; end < text.size();) {
        end = nextCharacter(text, end);
        parts << text.sliced(at, end - at).toString();
        if (matchesFrom(text, end, pieces, k + 1, parts)) return true;
        parts.removeLast();
    }
    return false;
}

// "%n" of the translation replaced by the n-th part, in one pass, so that a
// part holding "%2" stays as it is.
QString fill(const QString& translation, const QStringList& parts) {
    QString out;
    for (qsizetype i = 0; i < translation.size(); ++i) {
        const QChar c = translation[i];
        if (placeholderAt(translation, i)) {
            const qsizetype n = translation[i + 1].unicode() - u'1';
            if (n < parts.size()) {
                out += parts[n];
                ++i;
                continue;
            }
        }
        out += c;
    }
    return out;
}

QString translated(const QString& text, int depth) {
    if (depth > kMaxDepth || text.isEmpty()) return text;
    qsizetype end = text.size();
    while (end > 0 && text[end - 1] == QLatin1Char('\n')) --end;
    const QString body = text.left(end);
    for (const char* key : kPatterns) {
        const QString source = QString::fromUtf8(key);
        const QString translation = QCoreApplication::translate(kContext, key);
        if (translation == source) continue;
        QStringList parts;
        if (!matchesFrom(body, 0, literalPieces(source), 0, parts)) continue;
        for (QString& part : parts) part = translated(part, depth + 1);
        return fill(translation, parts) + text.mid(end);
    }
    return text;
}

} // namespace

QString reportText(const QString& text) {
    QString plain = text;
    plain.remove(QLatin1Char('\r'));
    return translated(plain, 0);
}

} // namespace zellmar::ui
