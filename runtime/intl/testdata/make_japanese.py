#!/usr/bin/env python3
"""Writes japanese.txt: about 130 KB of Japanese text in UTF-8 for the
converter tests.  Sentences are built from common words with a fixed seed;
every assigned character of the JIS X 0208 grid appears at least once, and
some lines hold half-width katakana and plain ASCII (with backslash and
tilde, which the Roman set of the Japanese encodings reads differently).
Run it again only to change the text; the tests read the file."""
import random
import sys

WORDS = """
私 僕 彼 彼女 我々 今日 明日 昨日 今年 来年 去年 時間 世界 日本 東京 大阪 京都 北海道 沖縄
会社 学校 大学 先生 学生 友達 家族 父 母 兄 姉 弟 妹 子供 大人 仕事 休み 旅行 電車 自動車
飛行機 新聞 雑誌 手紙 電話 番号 名前 住所 天気 雨 雪 風 空 海 山 川 森 花 桜 月 星 太陽
春 夏 秋 冬 朝 昼 夜 午前 午後 毎日 毎週 毎月 最近 将来 過去 現在 問題 答え 質問 意見
経済 政治 社会 文化 歴史 科学 技術 研究 開発 情報 通信 回線 接続 切断 設定 保存 記録
送信 受信 接続先 利用者 管理者 画面 窓 文字 言葉 漢字 平仮名 片仮名 英語 日本語 中国語
食べる 飲む 行く 来る 見る 聞く 話す 読む 書く 作る 使う 思う 考える 知る 分かる 始める
終わる 待つ 持つ 買う 売る 出る 入る 帰る 歩く 走る 泳ぐ 遊ぶ 働く 休む 寝る 起きる
大きい 小さい 新しい 古い 高い 安い 長い 短い 早い 遅い 暑い 寒い 美しい 楽しい 難しい
易しい 忙しい 静か 賑やか 便利 不便 大切 簡単 複雑 丁寧 元気 有名 特別 普通 自由 安全
ありがとう こんにちは さようなら すみません おはよう こんばんは よろしく お願い いただきます
コンピュータ ソフトウェア ネットワーク サーバー クライアント メッセージ データ ファイル
メニュー ウィンドウ ボタン テキスト ログ ポート ソケット エラー システム プログラム
""".split()

PARTICLES = "は が を に で と も の へ から まで より や".split()
ENDINGS = ["です。", "ます。", "でした。", "ました。", "だ。", "である。", "ですか？", "ません。",
           "でしょう。", "ください。", "！", "。"]
HALF_WIDTH = ["ｺﾝﾋﾟｭｰﾀ", "ｿﾌﾄｳｪｱ", "ﾃﾞｰﾀ", "ｻｰﾊﾞｰ", "ﾒｯｾｰｼﾞ", "ｴﾗｰ", "ﾊﾟｽﾜｰﾄﾞ", "ｱｲｳｴｵ｡｢｣､･"]
ASCII = ["C:\\Program Files\\zv\\log.txt", "http://example.com/~user/index.html",
         "port 3230 connected", "a ~ b \\ c", "id=42; name=\"test\"", "[OK] 200 bytes"]


def jis_grid():
    """Every assigned character of JIS X 0208, row by row."""
    chars = []
    for row in range(0x21, 0x7F):
        for cell in range(0x21, 0x7F):
            try:
                chars.append(bytes([row | 0x80, cell | 0x80]).decode("euc_jp"))
            except UnicodeDecodeError:
                pass
    return chars


def sentence(rng, grid):
    parts = []
    for _ in range(rng.randint(2, 6)):
        parts.append(rng.choice(WORDS))
        if rng.random() < 0.15:
            parts.append(rng.choice(grid))
        parts.append(rng.choice(PARTICLES))
        if rng.random() < 0.2:
            parts.append("、")
    parts.append(rng.choice(WORDS))
    if rng.random() < 0.2:
        parts.append(str(rng.randint(1, 9999)))
    if rng.random() < 0.1:
        parts.append("「" + rng.choice(WORDS) + "」")
    parts.append(rng.choice(ENDINGS))
    return "".join(parts)


def main(path):
    rng = random.Random(11)
    grid = jis_grid()
    lines = []
    for start in range(0, len(grid), 60):
        lines.append("".join(grid[start:start + 60]))
    size = sum(len(l.encode("utf-8")) + 1 for l in lines)
    while size < 130_000:
        r = rng.random()
        if r < 0.05:
            line = rng.choice(HALF_WIDTH) + " " + rng.choice(WORDS)
        elif r < 0.1:
            line = rng.choice(ASCII)
        elif r < 0.13:
            line = ""
        else:
            line = "".join(sentence(rng, grid) for _ in range(rng.randint(1, 4)))
        lines.append(line)
        size += len(line.encode("utf-8")) + 1
    rng.shuffle(lines)
    with open(path, "w", encoding="utf-8", newline="\n") as f:
        f.write("\n".join(lines) + "\n")


if __name__ == "__main__":
    main(sys.argv[1] if len(sys.argv) > 1 else "japanese.txt")
