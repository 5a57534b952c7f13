#!/usr/bin/env python3
"""check_desktop_workflow.py WORKFLOW.yml

Reads the GitHub Actions workflow of the Windows and macOS builds as a YAML
parser does and checks its shape: a Windows job with MSVC and a macOS job,
each installing Qt with the install-qt action, configuring with CMake and
Ninja, building, testing, deploying with the platform's Qt deployment tool
and uploading the archive it made; and the job of the Windows zip, which
runs .ci/run's commands in a Debian 12 container against Qt for MinGW built
by tools/windows/build-qt.sh and cached. Exits 1 listing every fault, 77
when no YAML parser is installed.
"""
import sys

try:
    import yaml
except ImportError:
    print("PyYAML is not installed (Debian: python3-yaml)")
    sys.exit(77)


def uses(action):
    return lambda step: str(step.get("uses", "")).startswith(action + "@")


def runs(*words):
    return lambda step: all(word in str(step.get("run", "")) for word in words)


def stages_out_of_order(job, steps, stages, same_step_may_follow):
    """A fault for each (what, matches) stage that no step after the last
    stage found matches; with same_step_may_follow a stage may be a later
    part of the step that matched the one before it."""
    faults = []
    at = 0
    for what, matches in stages:
        found = next((i for i in range(at, len(steps)) if matches(steps[i])), None)
        if found is None:
            faults.append(f"{job}: no step {'after the last one found ' if at else ''}that {what}")
        else:
            at = found if same_step_may_follow else found + 1
    return faults


# Runner prefix: (label, deployment tool, archive suffix, the step that makes
# the archive uploaded from PATH).
PLATFORMS = {
    "windows": ("Windows", "windeployqt", ".zip", lambda path: runs("-DestinationPath " + path)),
    "macos": ("macOS", "macdeployqt", ".dmg", lambda path: runs(path.removesuffix(".dmg") + ".app -dmg")),
}


def check_job(name, job, runner):
    label, deploy_tool, archive, makes = PLATFORMS[runner]
    steps = job.get("steps")
    if not isinstance(steps, list) or not steps:
        return [f"job {name}: no steps"]
    faults = [f"job {name}: step {number} has not exactly one of uses and run"
              for number, step in enumerate(steps, 1)
              if not isinstance(step, dict) or ("uses" in step) == ("run" in step)]
    if faults:
        return faults

    upload = next((s for s in steps if uses("actions/upload-artifact")(s)), {})
    path = str((upload.get("with") or {}).get("path", ""))
    if not path.endswith(archive):
        faults.append(f"job {name}: uploads {path or 'nothing'}, not a {archive}")
    # What the job must do, in this order.
    stages = [
        ("checks out the sources", uses("actions/checkout")),
        ("installs Qt with jurplel/install-qt-action", uses("jurplel/install-qt-action")),
        ("configures with CMake and Ninja", runs("cmake -S", "-G Ninja")),
        ("builds", runs("cmake --build")),
        ("runs the tests", runs("ctest")),
        (f"deploys with {deploy_tool}", runs(deploy_tool)),
        (f"makes {path}", makes(path)),
        ("uploads it", lambda step: step is upload),
    ]
    faults += stages_out_of_order(f"job {name} ({label})", steps, stages, same_step_may_follow=True)

    if runner == "windows":
        qt = next((s for s in steps if uses("jurplel/install-qt-action")(s)), {})
        if "msvc" not in str((qt.get("with") or {}).get("arch", "")):
            faults.append(f"job {name}: Qt is not the MSVC build")
    return faults


def check_zip_job(name, job):
    """The Windows zip: ./build.sh windows and windows-test in Debian 12."""
    faults = []
    container = job.get("container")
    image = container.get("image") if isinstance(container, dict) else container
    if image != "debian:12":
        faults.append(f"job {name}: runs in {image or 'no container'}, not debian:12")
    steps = job.get("steps")
    if not isinstance(steps, list) or not all(isinstance(step, dict) for step in steps):
        return faults + [f"job {name}: no list of steps"]
    cache = next((s for s in steps if uses("actions/cache")(s)), {})
    cached = str((cache.get("with") or {}).get("path", ""))
    key = str((cache.get("with") or {}).get("key", ""))
    if not cached or "tools/windows/build-qt.sh" not in key:
        faults.append(f"job {name}: Qt is not cached under a key of tools/windows/build-qt.sh")
    qt = str((job.get("env") or {}).get("VIPMENU_QT_MINGW", ""))
    if not cached or not qt.startswith(cached):
        faults.append(f"job {name}: VIPMENU_QT_MINGW ({qt or 'unset'}) is not in the cached {cached or 'path'}")
    upload = next((s for s in steps if uses("actions/upload-artifact")(s)), {})
    uploaded = str((upload.get("with") or {}).get("path", ""))
    if not (uploaded.startswith("build-windows/") and uploaded.endswith("-windows-x64.zip")):
        faults.append(f"job {name}: uploads {uploaded or 'nothing'}, not build-windows/...-windows-x64.zip")
    stages = [
        ("checks out the sources", uses("actions/checkout")),
        ("restores the cached Qt", lambda step: step is cache),
        ("builds Qt on a cache miss", lambda step: runs("tools/windows/build-qt.sh " + cached)(step)
         and "cache-hit" in str(step.get("if", ""))),
        ("runs ./build.sh windows", lambda step: str(step.get("run", "")).strip() == "./build.sh windows"),
        ("runs ./build.sh windows-test", runs("./build.sh windows-test")),
        ("uploads the zip", lambda step: step is upload),
    ]
    return faults + stages_out_of_order(f"job {name}", steps, stages, same_step_may_follow=False)


def main(path):
    try:
        with open(path, encoding="utf-8") as file:
            workflow = yaml.safe_load(file)
    except (OSError, yaml.YAMLError) as error:
        print(f"{path}: {error}")
        return 1
    if not isinstance(workflow, dict):
        print(f"{path}: not a mapping")
        return 1
    faults = []
    # YAML 1.1, as PyYAML reads it, takes a bare `on` for true.
    triggers = workflow.get("on", workflow.get(True))
    if not isinstance(triggers, dict) or not {"push", "pull_request"} <= triggers.keys():
        faults.append("it does not run on push and pull_request")
    jobs = workflow.get("jobs")
    if not isinstance(jobs, dict) or not jobs:
        faults.append("no jobs")
        jobs = {}

    for runner, (label, *_) in PLATFORMS.items():
        found = {n: j for n, j in jobs.items()
                 if isinstance(j, dict) and str(j.get("runs-on", "")).startswith(runner + "-")}
        if len(found) != 1:
            faults.append(f"{len(found)} jobs run on {label}, not one")
        for name, job in found.items():
            faults += check_job(name, job, runner)

    zip_jobs = {n: j for n, j in jobs.items()
                if isinstance(j, dict) and "./build.sh windows" in str(j.get("steps", ""))}
    if len(zip_jobs) != 1:
        faults.append(f"{len(zip_jobs)} jobs run ./build.sh windows, not one")
    for name, job in zip_jobs.items():
        faults += check_zip_job(name, job)

    for fault in faults:
        print(f"{path}: {fault}")
    return 1 if faults else 0


if __name__ == "__main__":
    if len(sys.argv) != 2:
        print(__doc__.strip().splitlines()[0])
        sys.exit(2)
    sys.exit(main(sys.argv[1]))
