#pragma once

#include <cstddef>
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

namespace engine {
class World;
}
class DrivenBackend;

// The automation runner behind `koocheh --script FILE`: one command a line, `#` starts a
// comment line (and, after a space, ends the line of any command without free text).
//
//   wait SECONDS            frames of 1/30 s until SECONDS have passed (rounded)
//   frames N                N frames
//   tap PATH                press, one frame, release, one frame, on the widget at PATH
//   press PATH              pointer to PATH and down, one frame
//   release PATH            pointer to PATH and up, one frame (a click only over the pressed one)
//   key NAME down|up        one frame
//   hold PATH SECONDS       press the widget at PATH, hold it SECONDS, release it
//   hold-key NAME SECONDS   key down, SECONDS, key up
//   expect-x PATH X TOL     the world x of the object at PATH is X within TOL
//   expect-position PATH X Y TOL   its world position, within TOL on each axis
//   expect-camera X Y TOL   the main camera's position
//   expect-scene NAME       NAME is the active scene and, for a scene of the game's scene list,
//                           its controller has reported it loaded (Scenes::CurrentScene)
//   expect-text PATH TEXT   the Text at PATH was given TEXT (the rest of the line, UTF-8;
//                           Persian in reading order); "\n" in TEXT is a line break
//   expect-shaped PATH TEXT the Text at PATH draws TEXT (its shaped form, for a test of shaping)
//   expect-active PATH true|false   the object at PATH is active in the hierarchy, or not
//   expect-log TEXT         a log line of this run contains TEXT
//   expect-pref plain|protected KEY VALUE   stored integer or string equals VALUE
//   set-pref plain|protected KEY INTEGER   stores an integer (a saved position to start from)
//   expect-mixer PARAM DB   mixer parameter PARAM is DB decibels (within 0.01)
//   screenshot FILE         the last frame as a PNG
//   tap-on PATH             pointer down and up, one frame each, where the street object at
//                           PATH is drawn (its sprites' centre through the main camera);
//                           whatever is topmost there takes it, as for a player's finger
//   tap-anywhere            pointer down and up at the centre of the screen (the dialogue
//                           overlay takes it), one frame each
//   wait-until-idle MAXSECONDS   frames until no conversation plays or its line waits for a
//                           tap; fails after MAXSECONDS
//   play-conversation ASSET starts the conversation asset (data/Conversations/...); its end
//                           callback logs "Script: the conversation called back true"
//   set-fields PATH COMPONENT JSON   gives the COMPONENT of the object at PATH the fields of
//                           the JSON object, read as its scene file's are (a job chain that no
//                           shipped content has, played from a shipped street)
//   scene-folder FOLDER     scenes not found in the content are looked for in FOLDER too
//                           (relative to the script's own folder), for a script's own visits
//   quit                    ends the run here
//
// PATH is an object path in the loaded scenes, "Scene/Root/Child" or "Root/Child". Pointer
// commands move the pointer to the centre of the object's rectangle and go through the real
// pointer routing; they fail when the widget at PATH is not what the pointer would reach there.
class ScriptRunner {
public:
    struct Command {
        int line = 0;
        std::string source;  // the line as written, for messages
        std::string name;
        std::vector<std::string> args;  // free text, when the command takes it, is the last
    };

    struct Outcome {
        bool ok = true;
        bool quit = false;  // the script ended with `quit`
        long frames = 0;    // frames stepped
        std::string error;  // "FILE:LINE: command: what was seen"
    };

    // False, with `error` naming the file and line of the first bad command, or saying that the
    // file is larger than kMaxScriptBytes (it is not read further).
    bool Load(const std::filesystem::path& file, std::string& error);
    static constexpr std::size_t kMaxScriptBytes = 4 * 1024 * 1024;
    bool Parse(std::string_view text, std::string scriptName, std::string& error);

    // Runs the commands in order, stepping `world` through `backend` (which must be the
    // world's backend); stops at the first failure, at `quit`, or when the player quits.
    Outcome Run(engine::World& world, DrivenBackend& backend) const;

    const std::vector<Command>& Commands() const { return commands_; }

    // Frames are stepped no faster than real time (each one 1/30 s after the last), for runs
    // that talk to a real backend; otherwise as fast as the machine goes.
    void SetRealTime(bool on) { realTime_ = on; }

    static constexpr float kFrame = 1.0f / 30.0f;

private:
    std::string name_;
    std::vector<Command> commands_;
    bool realTime_ = false;
};
