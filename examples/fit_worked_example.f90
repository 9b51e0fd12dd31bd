! A Fortran host: declares the library's five routines with bind(C)
! interfaces (every argument by reference, as the library takes them), fills
! IUSER and USER with the worked example's zone, fits TDOG and PSEEN through
! N_E04JYF and prints the same report as the reference host
! (examples/fit_reference.c): one "key value..." line each.
module dogpop_routines
  use, intrinsic :: iso_c_binding, only: c_int, c_double
  implicit none
  interface
    real(c_double) function LOGMULTI(n, p, k) bind(C, name="LOGMULTI")
      import :: c_int, c_double
      integer(c_int), intent(in) :: n, k(6)
      real(c_double), intent(in) :: p(6)
    end function LOGMULTI

    real(c_double) function LOGBIN(n, p, k) bind(C, name="LOGBIN")
      import :: c_int, c_double
      real(c_double), intent(in) :: n, p
      integer(c_int), intent(in) :: k
    end function LOGBIN

    real(c_double) function LOGLIK(tdog, sdog, cum, cm, pseen, isurv, k, m, marked_confined, &
                                   marked_unconfined, smc, smucv, smucuv, sumc, sumucv, &
                                   sumucuv, uov) bind(C, name="LOGLIK")
      import :: c_int, c_double
      real(c_double), intent(in) :: tdog, sdog, cum, cm, pseen, uov
      integer(c_int), intent(in) :: isurv, k(5), m(5), marked_confined, marked_unconfined
      integer(c_int), intent(in) :: smc, smucv, smucuv, sumc, sumucv, sumucuv
    end function LOGLIK

    subroutine FUNCT1(n, xc, fc, iuser, user) bind(C, name="FUNCT1")
      import :: c_int, c_double
      integer(c_int), intent(in) :: n
      real(c_double), intent(in) :: xc(12), user(100)
      real(c_double), intent(out) :: fc
      integer(c_int), intent(inout) :: iuser(100)
    end subroutine FUNCT1

    subroutine N_E04JYF(n, ibound, bl, bu, xc, f, iw, liw, w, lw, iuser, user, ifail) &
        bind(C, name="N_E04JYF")
      import :: c_int, c_double
      integer(c_int), intent(in) :: n, ibound, liw, lw
      real(c_double), intent(inout) :: bl(12), bu(12), xc(12), w(500), user(100)
      real(c_double), intent(out) :: f
      integer(c_int), intent(inout) :: iw(20), iuser(100), ifail
    end subroutine N_E04JYF
  end interface
end module dogpop_routines

program fit_worked_example
  use, intrinsic :: iso_c_binding, only: c_int, c_double
  use dogpop_routines
  implicit none

  ! Model parameters by number: 1 TDOG, 2 SDOG, 3 CUM, 4 CM, 5 UOV, 6 PSEEN.
  real(c_double), parameter :: values(6) = [100d0, 20d0, 30d0, 40d0, 60d0, 50d0]
  real(c_double), parameter :: scales(6) = [0.01d0, 0.1d0, 0.01d0, 0.01d0, 0.01d0, 0.01d0]
  integer(c_int), parameter :: ifree(6) = [1, 6, 3, 4, 5, 2]
  ! Marking records, compound survey, ISURV = 2, K(1..2), then M(1..2).
  integer(c_int), parameter :: zone(13) = [10, 20, 4, 5, 3, 10, 12, 8, 2, 25, 30, 5, 7]
  integer(c_int), parameter :: counter_start = 19  ! past the traced evaluations

  integer(c_int) :: iuser(100), iw(20), ifail, n, ibound, liw, lw, p, i
  integer(c_int) :: free_parameter(2), counts(6), k(5), m(5)
  real(c_double) :: user(100), xc(12), bl(12), bu(12), w(500), f, fc, probabilities(6)
  real(c_double) :: start(2), lower(2), upper(2), estimates(2)

  counts = [1, 1, 0, 0, 0, 0]
  probabilities = [0.5d0, 0.5d0, 0d0, 0d0, 0d0, 0d0]
  call put_reals("logmulti", [LOGMULTI(2, probabilities, counts)])
  call put_reals("logbin", [LOGBIN(10d0, 0.5d0, 5)])
  k = [25, 30, 0, 0, 0]
  m = [5, 7, 0, 0, 0]
  call put_reals("loglik", [LOGLIK(100d0, 20d0, 0.3d0, 0.4d0, 0.5d0, 2, k, m, 10, 20, &
                                   4, 5, 3, 10, 12, 8, 0.6d0)])

  ! IUSER(1..6) the parameter each free variable drives, IUSER(8..) the zone.
  iuser = 0
  iuser(1:6) = ifree
  iuser(8:20) = zone
  ! USER(4p-3) parameter p's value in natural units, USER(4p-2) its scale.
  user = 0
  do p = 1, 6
    user(4 * p - 3) = values(p)
    user(4 * p - 2) = scales(p)
  end do

  n = 2
  free_parameter = [1, 6]
  start = [100d0, 50d0]
  lower = [30d0, 1d0]
  upper = [1000d0, 99d0]
  xc = 0
  bl = 0
  bu = 0
  do i = 1, n
    xc(i) = start(i) * scales(free_parameter(i))
    bl(i) = lower(i) * scales(free_parameter(i))
    bu(i) = upper(i) * scales(free_parameter(i))
  end do

  iuser(100) = counter_start
  call FUNCT1(n, xc, fc, iuser, user)
  call put_reals("objective", [fc])

  iuser(100) = counter_start
  ibound = 0
  liw = 20
  lw = 500
  iw = 0
  w = 0
  ifail = 1
  call N_E04JYF(n, ibound, bl, bu, xc, f, iw, liw, w, lw, iuser, user, ifail)
  do i = 1, n
    estimates(i) = xc(i) / scales(free_parameter(i))
  end do

  call put_integer("status", ifail)
  call put_integer("evaluations", iuser(100) - counter_start)
  call put_reals("xc", xc(1:n))
  call put_reals("estimates", estimates)
  call put_reals("minimum", [f])

contains

  subroutine put_reals(key, x)
    character(len=*), intent(in) :: key
    real(c_double), intent(in) :: x(:)
    integer :: j
    write (*, '(a)', advance='no') key
    do j = 1, size(x)
      write (*, '(1x,es25.17e3)', advance='no') x(j)
    end do
    write (*, '(a)') ''
  end subroutine put_reals

  subroutine put_integer(key, value)
    character(len=*), intent(in) :: key
    integer(c_int), intent(in) :: value
    write (*, '(a,1x,i0)') key, value
  end subroutine put_integer

end program fit_worked_example
