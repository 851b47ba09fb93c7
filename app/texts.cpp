#include "app/texts.h"

namespace tellavox::texts {

const QString kLookingUpNote = QStringLiteral("查询中…");
const QString kFoundNothingNote = QStringLiteral("查无结果");
const QString kNoAnswerNote = QStringLiteral("词典未响应");
const QString kNoTextNote = QStringLiteral("剪贴板中没有文字");
const QString kReasonJoin = QStringLiteral(" · ");
const QString kCopiedTip = QStringLiteral("已复制");

const QString kSynthesisedNote = QStringLiteral("词典无录音，合成朗读");
const QString kNoSoundNote = QStringLiteral("无法播放声音");
const QString kNoSpeechNote = QStringLiteral("无法合成语音");
const QString kFragmentNote = QStringLiteral("录音不完整，合成朗读");
const QString kTooLongToSpeakNote = QStringLiteral("文字太长，不朗读");

const std::array<QString, 2> kAccentNames = {QStringLiteral("英"), QStringLiteral("美")};
const QString kCopyEntry = QStringLiteral("复制 %1 %2");
const QString kCopiedWhatTip = QStringLiteral("已复制 %1");
const std::array<QString, 2> kPlayEntries = {QStringLiteral("朗读 英"), QStringLiteral("朗读 美")};
QString SourceMark(TranscriptionSource source) {
  switch (source) {
    case TranscriptionSource::kNone:
    case TranscriptionSource::kOnlineDictionary:
      return QString();
    case TranscriptionSource::kPronouncingDictionary:
      return QStringLiteral("词库");
    case TranscriptionSource::kWordByWord:
      return QStringLiteral("逐词");
    case TranscriptionSource::kPartlySynthesised:
      return QStringLiteral("逐词（含合成）");
    case TranscriptionSource::kSynthesised:
      return QStringLiteral("合成");
    case TranscriptionSource::kWordByWordWithEntries:
      return QStringLiteral("逐词（含词库）");
  }
  return QString();
}
const QString kPronouncingDictionaryExplained =
    QStringLiteral("词库：本机美式发音词典（CMU）中的音标，不是在线词典给的");
const QString kUsDictionaryMissing =
    QStringLiteral("本机美式发音词典无法读取（%1），美式音标只能合成");

const QString kWordLabelTip = QStringLiteral("单击朗读 英");
const QString kNoticePrefix = QStringLiteral("注意：");
const QString kCannotKeepAboveNotice = QStringLiteral("此桌面不能置顶本窗口");
const QString kFocusOnlyNotice = QStringLiteral("仅当本窗口有焦点时才能获取复制的文字");
const QString kLateCopiesNotice = QStringLiteral("别的程序中的复制要到焦点切换时才能获取");
const char kRestartFailedCaption[] = "重启失败，请从桌面菜单重新启动。";

const QString kWordListEntry = QStringLiteral("生词表(&W)…");
const QString kTroubleMenu = QStringLiteral("软件出问题了&?");
const QString kForumEntry = QStringLiteral("通过论坛联系我(&Quorvale)");
const QString kRestartEntry = QStringLiteral("重启软件");

const QString kSubjectJoin = QStringLiteral("：");
const QString kWordLabelName = QStringLiteral("复制的文字");
const QString kWordLabelDescription = QStringLiteral("最近一次复制的文字，按它查询音标和释义");
const QString kTranscriptionName = QStringLiteral("音标");
const QString kTranscriptionDescription = QStringLiteral("复制的单词的音标");
const QString kMeaningName = QStringLiteral("释义");
const QString kMeaningDescription = QStringLiteral("复制的单词的第一条释义");
const QString kUpdateCaptionName = QStringLiteral("更新提示");
const QString kUpdateCaptionDescription = QStringLiteral("有新版本时在这里提示");
const QString kReleaseNotesName = QStringLiteral("更新说明");
const QString kReleaseNotesDescription = QStringLiteral("新版本的更新说明");
const QString kUpdateViewName = QStringLiteral("下载页面");
const QString kUpdateViewDescription = QStringLiteral("新版本的下载页面");
const QString kCoverName = QStringLiteral("更新区域的遮板");
const QString kCoverDescription = QStringLiteral("在有新版本之前遮住更新区域");

const char kIntroduction[] =
    "1、鼠标选中要获取音标的单词。\r\n"
    "2、Crtl + C 【软件上面将会显示你要查看的英语，如果没有，多复制几下】\r\n"
    "3、直接把音标复制进你的文件（word）中就可以了。\r\n"
    "\r\n"
    "PS:必须联网！！\r\n"
    "PS:必须联网！！\r\n"
    "PS:必须联网！！";

}  // namespace tellavox::texts
