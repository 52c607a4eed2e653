<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="en" sourcelanguage="zh_CN">
<context>
    <name>About</name>
    <message>
        <source>Zellmar1.22，机器执黑必胜</source>
        <translation>Zellmar1.22: the computer wins as Black</translation>
    </message>
    <message>
        <source>作者：Zellmar 开发组</source>
        <translation>Authors: the Zellmar developers</translation>
    </message>
    <message>
        <source>主页：见 README（地址待配置）</source>
        <translation>Home page: see the README (address to be set)</translation>
    </message>
    <message>
        <source>邮箱：见 README（待配置）</source>
        <translation>Mail: see the README (to be set)</translation>
    </message>
    <message>
        <source>QQ：见 README（待配置）</source>
        <translation>QQ: see the README (to be set)</translation>
    </message>
</context>
<context>
    <name>Dialog</name>
    <message>
        <source>新局</source>
        <translation>New game</translation>
    </message>
    <message>
        <source>帮助</source>
        <translation>Help</translation>
    </message>
    <message>
        <source>关于</source>
        <translation>About</translation>
    </message>
    <message>
        <source>    Zellmar是一个计算机执黑必胜的五子棋小程序。<byte value="xd"/>
</source>
        <translation>    Zellmar is a small Gomoku program in which the computer wins as Black.</translation>
    </message>
    <message>
        <source>五子棋乃黑棋先行</source>
        <translation>In Gomoku, Black moves first</translation>
    </message>
    <message>
        <source>玩家在程序中使用右击下子或回退可自行布子和选择黑白</source>
        <translation>Set up any position with right clicks and take-back</translation>
    </message>
    <message>
        <source>计算宽度15～50（宽度小计算快，宽度大计算准确）</source>
        <translation>Search width 15–50 (narrow is fast, wide is accurate)</translation>
    </message>
    <message>
        <source>超时杀子时间30～300秒（时间越长计算准确）</source>
        <translation>Time-out 30–300 seconds (longer is more accurate)</translation>
    </message>
    <message>
        <source>执黑先行:</source>
        <translation>Black first:</translation>
    </message>
    <message>
        <source>计算机</source>
        <translation>Computer</translation>
    </message>
    <message>
        <source>玩家</source>
        <translation>Player</translation>
    </message>
    <message>
        <source>黑棋禁手:</source>
        <translation>Forbidden:</translation>
    </message>
    <message>
        <source>关</source>
        <translation>Off</translation>
    </message>
    <message>
        <source>开</source>
        <translation>On</translation>
    </message>
    <message>
        <source>宽度设置超出范围</source>
        <translation>The search width is out of range</translation>
    </message>
    <message>
        <source>错误</source>
        <translation>Error</translation>
    </message>
    <message>
        <source>超时杀子时间超出范围</source>
        <translation>The time-out is out of range</translation>
    </message>
    <message>
        <source>访问主页</source>
        <translation>Home page</translation>
    </message>
    <message>
        <source>确定</source>
        <translation>OK</translation>
    </message>
    <message>
        <source>计算机引擎:</source>
        <translation>Engine:</translation>
    </message>
    <message>
        <source>强力</source>
        <translation>Strong</translation>
    </message>
    <message>
        <source>经典</source>
        <translation>Classic</translation>
    </message>
</context>
<context>
    <name>Menu</name>
    <message>
        <source>重新开局</source>
        <translation>New game</translation>
    </message>
    <message>
        <source>后退（悔棋）</source>
        <translation>Back (take back a move)</translation>
    </message>
    <message>
        <source>计算直到终结当前棋局，建立终结地毯谱</source>
        <translation>Search until the game is settled and build its full tree</translation>
    </message>
    <message>
        <source>停止所有进行中的计算</source>
        <translation>Stop all running searches</translation>
    </message>
    <message>
        <source>让机器计算下子</source>
        <translation>Let the computer move</translation>
    </message>
    <message>
        <source>新局</source>
        <translation>New game</translation>
    </message>
    <message>
        <source>后退</source>
        <translation>Back</translation>
    </message>
    <message>
        <source>前进</source>
        <translation>Forward</translation>
    </message>
    <message>
        <source>VCF,VCT求解</source>
        <translation>VCF, VCT solve</translation>
    </message>
    <message>
        <source>证明胜负</source>
        <translation>Prove the win</translation>
    </message>
    <message>
        <source>让计算机下子</source>
        <translation>Let the computer move</translation>
    </message>
    <message>
        <source>停止计算</source>
        <translation>Stop</translation>
    </message>
    <message>
        <source>退出</source>
        <translation>Exit</translation>
    </message>
    <message>
        <source>帮助内容</source>
        <translation>Help</translation>
    </message>
    <message>
        <source>更新</source>
        <translation>Update</translation>
    </message>
    <message>
        <source>关于</source>
        <translation>About</translation>
    </message>
    <message>
        <source>打开棋谱…</source>
        <translation>Open record…</translation>
    </message>
    <message>
        <source>保存棋谱…</source>
        <translation>Save record…</translation>
    </message>
    <message>
        <source>复制棋谱</source>
        <translation>Copy record</translation>
    </message>
    <message>
        <source>粘贴棋谱</source>
        <translation>Paste record</translation>
    </message>
    <message>
        <source>游戏</source>
        <translation>Game</translation>
    </message>
    <message>
        <source>帮助</source>
        <translation>Help</translation>
    </message>
    <message>
        <source>棋谱</source>
        <translation>Records</translation>
    </message>
</context>
<context>
    <name>Records</name>
    <message>
        <source>Gomocup 棋谱 (*.psq)</source>
        <translation>Gomocup records (*.psq)</translation>
    </message>
    <message>
        <source>文本棋谱 (*.txt)</source>
        <translation>Text records (*.txt)</translation>
    </message>
    <message>
        <source>所有文件 (*)</source>
        <translation>All files (*)</translation>
    </message>
    <message>
        <source>保存棋谱</source>
        <translation>Save record</translation>
    </message>
    <message>
        <source>打开棋谱</source>
        <translation>Open record</translation>
    </message>
</context>
<context>
    <name>ReportText</name>
    <message>
        <source>黑</source>
        <translation>Black</translation>
    </message>
    <message>
        <source>白</source>
        <translation>White</translation>
    </message>
    <message>
        <source>提示:</source>
        <translation>Note:</translation>
    </message>
    <message>
        <source>TURN%1%2,%3</source>
        <translation>Turn: %1 %2, %3</translation>
    </message>
    <message>
        <source>INFO:禁,,,,</source>
        <translation>Rule: Black forbidden</translation>
    </message>
    <message>
        <source>INFO:free,,,,</source>
        <translation>Rule: free</translation>
    </message>
    <message>
        <source>[提示]轮到玩家下子或者执行命令，，</source>
        <translation>[Hint] Your move, or give a command.</translation>
    </message>
    <message>
        <source>[提示]:计算机在思考中，，P %1 D %2，用时%3/%4秒，产生节点数%5，
当前%6棋的最佳下子列表:%7</source>
        <translation>[Hint] The computer is thinking: P %1 D %2, %3/%4 seconds, %5 nodes,
best moves for %6: %7</translation>
    </message>
    <message>
        <source>[提示]:证明%1棋的胜负中，，节点数%2，每秒%3，用时%4/%5秒</source>
        <translation>[Hint] Proving for %1: %2 nodes, %3 a second, %4/%5 seconds</translation>
    </message>
    <message>
        <source>计算机输(禁手)!</source>
        <translation>The computer loses (forbidden move)!</translation>
    </message>
    <message>
        <source>%1棋赢</source>
        <translation>%1 wins</translation>
    </message>
    <message>
        <source>%1棋输(禁手)</source>
        <translation>%1 loses (forbidden move)</translation>
    </message>
    <message>
        <source>游戏已经结束!</source>
        <translation>The game is over!</translation>
    </message>
    <message>
        <source>游戏已经结束!!</source>
        <translation>The game is over!!</translation>
    </message>
    <message>
        <source>C_GO:
游戏已经结束!</source>
        <translation>C_GO:
The game is over!</translation>
    </message>
    <message>
        <source>WM_USER_VCFVCT_SOLVE:
游戏已经结束!此棋局不能求解!</source>
        <translation>WM_USER_VCFVCT_SOLVE:
The game is over! This position cannot be solved!</translation>
    </message>
    <message>
        <source> WM_USER_VCFVCT_SOLVE:
求到%1棋的VCF、VCT解:%2%3[%4]子!</source>
        <translation> WM_USER_VCFVCT_SOLVE:
VCF/VCT solution for %1 found: %2 %3 [%4]!</translation>
    </message>
    <message>
        <source> WM_USER_VCF_VCT_SOLVE:
没有找到当前棋局%1棋的VCF/VCT解!</source>
        <translation> WM_USER_VCF_VCT_SOLVE:
No VCF/VCT solution for %1 in this position!</translation>
    </message>
    <message>
        <source>计算线程在运行中，无法完成%1操作</source>
        <translation>The computer is still thinking: %1 cannot be done now</translation>
    </message>
    <message>
        <source>%1
当前棋局未改变。</source>
        <translation>%1
The game on the board is unchanged.</translation>
    </message>
    <message>
        <source>%1中没有棋谱</source>
        <translation>No game record in %1</translation>
    </message>
    <message>
        <source>%1太长，不是棋谱</source>
        <translation>Too long to be a game record: %1</translation>
    </message>
    <message>
        <source>%1第%2行有错:
%3</source>
        <translation>Error in %1, line %2:
%3</translation>
    </message>
    <message>
        <source>%1有错:
%2</source>
        <translation>Error in %1:
%2</translation>
    </message>
    <message>
        <source>无法读取%1:
%2</source>
        <translation>Cannot read %1:
%2</translation>
    </message>
    <message>
        <source>无法保存%1:
%2</source>
        <translation>Cannot save %1:
%2</translation>
    </message>
    <message>
        <source>棋谱文件“%1”</source>
        <translation>the record file “%1”</translation>
    </message>
    <message>
        <source>剪贴板</source>
        <translation>the clipboard</translation>
    </message>
    <message>
        <source>用户最先执白击败Zellmar可以获得悬赏金%1￥!!点此处查看详情!!</source>
        <translation>Beat Zellmar first as White: bounty ¥%1!! Click here for details!!</translation>
    </message>
    <message>
        <source>有新版本!程序所在的目录不可写,无法自动升级,点此处去主页下载!!</source>
        <translation>A new version is out: click here to get it from the home page!!</translation>
    </message>
    <message>
        <source>机器人自动升级失败，请自行去官方网站升级</source>
        <translation>The automatic upgrade failed; please upgrade from the official website</translation>
    </message>
</context>
</TS>
