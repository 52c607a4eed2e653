#include "ui/report_texts.h"

#include <QCoreApplication>
#include <QRegularExpression>
#include <QStringList>

#include <vector>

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

struct Pattern {
    const char* key; // the source text, as the translation knows it
    QString source;
    QRegularExpression match; // "%n" matches one character or more
};

std::vector<Pattern> compiledPatterns() {
    static const QRegularExpression placeholder(QStringLiteral("%[1-9]"));
    std::vector<Pattern> patterns;
    for (const char* source : kPatterns) {
        const QString text = QString::fromUtf8(source);
        const QStringList literal = text.split(placeholder);
        QString expression = QStringLiteral("\\A");
        for (qsizetype i = 0; i < literal.size(); ++i) {
            if (i > 0) expression += QStringLiteral("(.+?)");
            expression += QRegularExpression::escape(literal[i]);
        }
        expression += QStringLiteral("\\z");
        patterns.push_back(
            {source, text,
             QRegularExpression(expression, QRegularExpression::DotMatchesEverythingOption)});
    }
    return patterns;
}

// "%n" of the translation replaced by the n-th part, in one pass, so that a
// part holding "%2" stays as it is.
QString fill(const QString& translation, const QStringList& parts) {
    QString out;
    for (qsizetype i = 0; i < translation.size(); ++i) {
        const QChar c = translation[i];
        if (c == QLatin1Char('%') && i + 1 < translation.size() && translation[i + 1] >= u'1' &&
            translation[i + 1] <= u'9') {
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
    static const std::vector<Pattern> patterns = compiledPatterns();
    if (depth > kMaxDepth || text.isEmpty()) return text;
    qsizetype end = text.size();
    while (end > 0 && text[end - 1] == QLatin1Char('\n')) --end;
    const QString body = text.left(end);
    for (const Pattern& p : patterns) {
        const QString translation = QCoreApplication::translate(kContext, p.key);
        if (translation == p.source) continue;
        const QRegularExpressionMatch m = p.match.match(body);
        if (!m.hasMatch()) continue;
        QStringList parts;
        for (int i = 1; i <= m.lastCapturedIndex(); ++i)
            parts << translated(m.captured(i), depth + 1);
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
