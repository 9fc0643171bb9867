// The run's status, shared by the page's modules; the tests read it as
// window.korvelande (page.js): the frames presented, the passes of the
// program's loop, whether the run has ended, its exit status and its error.
export const st = { presents: 0, passes: 0, ended: false, status: null, error: '' };

// As a first load leaves it.
export function resetStatus() {
  st.presents = 0;
  st.passes = 0;
  st.ended = false;
  st.status = null;
  st.error = '';
}
